// TComponent: an object with an owner, a name and an integer tag.
//
// Ownership: a component created with an owner is listed in the owner's components and is
// destroyed with it (the last one listed first). A component destroyed before its owner takes
// itself off the owner's list. A component created without an owner belongs to its creator.
//
// Free notification: A->FreeNotification(B) asks A to call B->Notification(A) when A is being
// destroyed, so B can forget a pointer to A that it does not own. Either side may be destroyed
// first; the link goes with it.
#pragma once

#include <string>
#include <vector>

#include "ui/Object.h"

class TControl;
class TWinControl;

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  const char* ClassName() const override { return "TComponent"; }

  // Kind tests that work across the two copies of the layer (no RTTI): this component as a
  // control, or as a windowed control (a panel, an edit, a button, a form, ...); null when it is
  // not one. A control created with an owner uses them to take that owner as its parent.
  virtual TControl* AsControl() { return nullptr; }
  virtual TWinControl* AsWinControl() { return nullptr; }
  bool IsWindowedControl() { return AsWinControl() != nullptr; }

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  virtual void SetName(const std::string& name) { name_ = name; }
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  // The i-th owned component in the order they were created; null outside 0..ComponentCount()-1.
  TComponent* Components(int i) const;
  // The first owned component whose name equals name, ignoring ASCII letter case; null when none.
  TComponent* FindComponent(const std::string& name) const;

  // Moves component under this owner (taking it from its previous owner).
  void InsertComponent(TComponent* component);
  // Takes component off this owner's list; it then has no owner.
  void RemoveComponent(TComponent* component);

  void FreeNotification(TComponent* listener);
  void RemoveFreeNotification(TComponent* listener);

 protected:
  // Called on every listener of a component that is being destroyed.
  virtual void Notification(TComponent* destroyed) {}
  // Destroys every owned component, the last one first.
  void DestroyComponents();

 private:
  TComponent* owner_ = nullptr;
  std::string name_;
  int tag_ = 0;
  std::vector<TComponent*> components_;
  std::vector<TComponent*> listeners_;  // told when this one goes
  std::vector<TComponent*> watched_;    // components this one listens to
};
