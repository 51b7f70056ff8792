// K5M, the result grapher.
int main() { return 0; }
