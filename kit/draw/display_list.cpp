#include "kit/draw/display_list.h"

#include <algorithm>

namespace kit {

namespace {

bool Inside(const PageBox& inner, const PageBox& outer) {
  return inner.x1 >= outer.x1 && inner.x2 <= outer.x2 && inner.y1 >= outer.y1 &&
         inner.y2 <= outer.y2;
}

PageBox BoundsOf(const std::vector<PagePoint>& pts) {
  PageBox b{pts.front().x, pts.front().y, pts.front().x, pts.front().y};
  for (const PagePoint& p : pts) {
    b.x1 = std::min(b.x1, p.x);
    b.x2 = std::max(b.x2, p.x);
    b.y1 = std::min(b.y1, p.y);
    b.y2 = std::max(b.y2, p.y);
  }
  return b;
}

// True when nothing of `p` can show outside `box`: either its clip or its
// own extent lies inside. A text's extent depends on the font, so only its
// clip counts.
bool HiddenBy(const Primitive& p, const PageBox& box) {
  struct Visitor {
    const PageBox& box;
    bool operator()(const ClearPrim& c) const { return Inside(c.box, box); }
    bool operator()(const LinePrim& l) const {
      return Inside(l.clip, box) || Inside(BoundsOf({l.from, l.to}), box);
    }
    bool operator()(const PolylinePrim& l) const {
      return Inside(l.clip, box) || (!l.points.empty() && Inside(BoundsOf(l.points), box));
    }
    bool operator()(const RectPrim& r) const { return Inside(r.clip, box) || Inside(r.box, box); }
    bool operator()(const TextPrim& t) const { return Inside(t.clip, box); }
  };
  return std::visit(Visitor{box}, p);
}

}  // namespace

void DisplayList::Add(Primitive p) {
  // A clear hides what lies wholly under it; dropping those primitives keeps
  // a window that is redrawn over and over at a constant size.
  if (const ClearPrim* c = std::get_if<ClearPrim>(&p)) {
    std::erase_if(items, [&](const Primitive& old) { return HiddenBy(old, c->box); });
  }
  items.push_back(std::move(p));
}

}  // namespace kit
