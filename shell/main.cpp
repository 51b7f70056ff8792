// NOXT, the project shell.
int main() { return 0; }
