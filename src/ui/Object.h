// TObject: the root of the layer's classes. It only knows its exact class name: ClassName() of
// every class of the layer returns that class's own name ("TEdit", "TPanel", ...), and a class
// derived by the module returns its own. Code that must tell kinds apart compares these names;
// it never uses RTTI, because the module and the host each carry a copy of the layer.
#pragma once

class TObject {
 public:
  virtual ~TObject() = default;
  virtual const char* ClassName() const { return "TObject"; }
};
