/*
 * Keeps the owner tree and the two-way listener links. Each link is stored at both ends, owner_
 * with components_ and listeners_ with watched_, so whichever object goes first can take itself
 * off the other. Destruction cuts the links and tells the listeners, then destroys the owned
 * components, and last leaves the owner.
 */
#include "ui/Component.h"

#include <algorithm>

namespace {

bool SameTextAscii(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x -= 32;
    if (y >= 'a' && y <= 'z') y -= 32;
    if (x != y) return false;
  }
  return true;
}

void Erase(std::vector<TComponent*>& list, TComponent* c) {
  auto it = std::find(list.begin(), list.end(), c);
  if (it != list.end()) list.erase(it);
}

}  // namespace

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  for (TComponent* w : watched_) Erase(w->listeners_, this);
  watched_.clear();
  while (!listeners_.empty()) {
    TComponent* l = listeners_.back();
    // Unlinked before the call, so Notification may change the lists; the loop looks at the list
    // anew each time. The derived parts of this object are already gone by then.
    listeners_.pop_back();
    Erase(l->watched_, this);
    l->Notification(this);
  }
  DestroyComponents();
  if (owner_) owner_->RemoveComponent(this);
}

TComponent* TComponent::Components(int i) const {
  if (i < 0 || i >= ComponentCount()) return nullptr;
  return components_[i];
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : components_)
    if (SameTextAscii(c->name_, name)) return c;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
  if (!component || component->owner_ == this) return;
  if (component->owner_) component->owner_->RemoveComponent(component);
  components_.push_back(component);
  component->owner_ = this;
}

void TComponent::RemoveComponent(TComponent* component) {
  if (!component || component->owner_ != this) return;
  Erase(components_, component);
  component->owner_ = nullptr;
}

void TComponent::FreeNotification(TComponent* listener) {
  if (!listener || listener == this) return;
  // A second request is ignored: one link is one entry on each side, and Erase takes out just one
  // entry.
  if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
  listeners_.push_back(listener);
  listener->watched_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* listener) {
  if (!listener) return;
  Erase(listeners_, listener);
  Erase(listener->watched_, this);
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    TComponent* c = components_.back();
    components_.pop_back();
    // With no owner set, the destructor of c does not come back to RemoveComponent on this list.
    c->owner_ = nullptr;
    delete c;
  }
}
