/*
 * Keeps the state behind a Graphics object in one heap-allocated State held through s_: the
 * display list of the screen, the display list of the current print job's page, and the last
 * graphics error with its text. The constructor makes that State at once, and the accessors hand
 * out references into it, so those references stay valid only while the Graphics object lives.
 * DisplayList::Add appends each primitive at the end of a list, so a list holds primitives in the
 * order they were added.
 */
#include "kit/graphics.h"

namespace kit {

// Kept behind s_ so the header needs only a declaration of State; screen() reads screen and
// job_page() reads job.
struct Graphics::State {
  DisplayList screen;
  DisplayList job;
  // A new Graphics reports kNone, with error_text() empty, until an error is stored here.
  GraphicsError error = GraphicsError::kNone;
  std::string error_text;
};

std::uint32_t PaletteRgb(int) { return 0; }
std::int64_t NamedColourRgb(std::string_view) { return -1; }
// The primitive is moved into the list, and appending keeps the order of the calls as the order of
// the list.
void DisplayList::Add(Primitive p) { items.push_back(std::move(p)); }

// State is made here, never later, so every accessor can dereference s_ without a null check.
Graphics::Graphics() : s_(std::make_unique<State>()) {}
// Defaulted here, where State is a complete type, because std::unique_ptr<State> must see the
// whole type to delete it.
Graphics::~Graphics() = default;
void Graphics::SetPageSink(PageSink* sink) { (void)this; }
const DisplayList& Graphics::screen() const { return s_->screen; }
const DisplayList& Graphics::job_page() const { return s_->job; }
bool Graphics::job_open() const { return false; }
GraphicsError Graphics::error() const { return s_->error; }
// A reference into State, valid while this Graphics lives; it may change on the next call that
// stores an error.
const std::string& Graphics::error_text() const { return s_->error_text; }
void Graphics::ClearError() { (void)this; }
void Graphics::IGrArea(float x1, float y1, float x2, float y2) { (void)this; }
void Graphics::igrareaclear() { (void)this; }
void Graphics::igrborder() { (void)this; }
void Graphics::IGrColourN(int n) { (void)this; }
void Graphics::IGrColour(std::string_view name) { (void)this; }
void Graphics::IGrCharSet(std::string_view set) { (void)this; }
void Graphics::igrcharfont(int font) { (void)this; }
void Graphics::igrcharspacing(std::string_view spacing) { (void)this; }
void Graphics::igrcharjustify(std::string_view justify) { (void)this; }
void Graphics::igrcharrotate(float angle) { (void)this; }
void Graphics::igrcharsize(float width, float height) { (void)this; }
void Graphics::igrcharout(float x, float y, std::string_view text) { (void)this; }
void Graphics::WGrTextFont(int family, int type, float width, float height) { (void)this; }
void Graphics::wgrtextorientation(int orientation) { (void)this; }
void Graphics::igrmoveto(float x, float y) { (void)this; }
void Graphics::igrlineto(float x, float y) { (void)this; }
void Graphics::IGrRectangle(float x1, float y1, float x2, float y2) { (void)this; }
void Graphics::igrfillpattern(int style, int density, int angle) { (void)this; }
void Graphics::ipgnewgraph1(int nsets, int nvalues, std::string_view layout, std::string_view options, std::string_view type) { (void)this; }
void Graphics::ipgnewplot1(int plot_type, int nsets, int nvalues, int style, int option) { (void)this; }
void Graphics::ipgcliprectangle(std::string_view where) { (void)this; }
void Graphics::ipgstyle(int set, int fill_style, int density, int angle, int colour1, int colour2) { (void)this; }
void Graphics::ipgstyleoutline(int colour) { (void)this; }
void Graphics::ipgmarker(int set, int marker) { (void)this; }
void Graphics::ipgmarkerfrequency(int first, int every) { (void)this; }
void Graphics::ipgunits(float x1, float y1, float x2, float y2) { (void)this; }
void Graphics::IPgArea(float x1, float y1, float x2, float y2) { (void)this; }
void Graphics::ipgunitstogrunits(float ux, float uy, float& gx, float& gy) { (void)this; }
void Graphics::ipgscaling(std::string_view x_scaling, std::string_view y_scaling) { (void)this; }
void Graphics::ipgaxes() { (void)this; }
void Graphics::ipgxscale(std::string_view options) { (void)this; }
void Graphics::ipgxscaletop(std::string_view options) { (void)this; }
void Graphics::ipgxscalepos(float pos) { (void)this; }
void Graphics::ipgxscaleangle(float number_angle, float placement_angle) { (void)this; }
void Graphics::ipgxuserscale(std::span<const float> positions) { (void)this; }
void Graphics::ipgxuserscale(const float* positions, int n) { (void)this; }
void Graphics::ipgxuserscalehist(std::span<const float> positions) { (void)this; }
void Graphics::ipgxuserscalehist(const float* positions, int n) { (void)this; }
void Graphics::ipgxtickpos1(int inside, int outside) { (void)this; }
void Graphics::ipgxticklength(float factor) { (void)this; }
void Graphics::ipgyscaleleft(std::string_view options) { (void)this; }
void Graphics::ipgyscaleright(std::string_view options) { (void)this; }
void Graphics::ipgyscalepos(float pos) { (void)this; }
void Graphics::ipgyscaleangle(float number_angle, float placement_angle) { (void)this; }
void Graphics::ipgyuserscale(std::span<const float> values) { (void)this; }
void Graphics::ipgyuserscale(const float* values, int n) { (void)this; }
void Graphics::ipgytickpos1(int inside, int outside) { (void)this; }
void Graphics::ipgyticklength(float factor) { (void)this; }
void Graphics::ipgdecimalplaces(int places) { (void)this; }
void Graphics::ipgxlabel(std::string_view text, std::string_view options) { (void)this; }
void Graphics::ipgxlabelpos(float pos) { (void)this; }
void Graphics::ipgylabelleft(std::string_view text, std::string_view options) { (void)this; }
void Graphics::ipgylabelpos(float pos) { (void)this; }
void Graphics::ipgtitle(std::string_view text, std::string_view options) { (void)this; }
void Graphics::ipgtitlepos(float pos) { (void)this; }
void Graphics::ipghistogram(std::span<const float> values) { (void)this; }
void Graphics::ipglineplot(std::span<const float> values) { (void)this; }
void Graphics::ipgjoin2(float x1, float y1, float x2, float y2) { (void)this; }
void Graphics::ipgkeyall(std::span<const std::string> names, std::string_view options) { (void)this; }
void Graphics::ipgkeysingle(int set, float x, float y, std::string_view text) { (void)this; }
void Graphics::ipgxkeypos(float pos) { (void)this; }
void Graphics::ipgborder() { (void)this; }
void Graphics::ipgxtext(std::span<const std::string> texts, int n, int width) { (void)this; }
void Graphics::ipgxtexttop(std::span<const std::string> texts, int n, int width) { (void)this; }
void Graphics::ipgytextleft(std::span<const std::string> texts, int n, int width) { (void)this; }
void Graphics::ipgtablereal(std::span<const float> values, std::string_view format) { (void)this; }
void Graphics::ipgtableinteger(std::span<const std::int32_t> values) { (void)this; }
float Graphics::irealmax1(std::span<const float> values, int n) { return 0; }
float Graphics::irealmax1(const float* values, int n) { return 0; }
void Graphics::igrhardcopyselect(int option, int driver) { (void)this; }
void Graphics::IGrHardCopy(std::string_view name) { (void)this; }

}  // namespace kit
