/*
 * Finds dialogs, menus and pictures by identifier, searching each resource list in order.
 */
#include "kit/resources.h"

namespace kit {

namespace {
// Duplicated ids give the first match; a missing id gives null.
template <class T>
const T* FindById(const std::vector<T>& items, int id) {
  for (const T& item : items)
    if (item.id == id) return &item;
  return nullptr;
}
}  // namespace

const DialogResource* Resources::FindDialog(int id) const { return FindById(dialogs, id); }
const MenuResource* Resources::FindMenu(int id) const { return FindById(menus, id); }
const PictureResource* Resources::FindPicture(int id) const { return FindById(pictures, id); }

}  // namespace kit
