/*
 * Runs fn and passes what it throws to Application->ShowException, wrapping anything that is no
 * std::exception in an Exception.
 */
#include "ui/RunGuarded.h"

#include <exception>

#include "ui/Application.h"
#include "ui/Exception.h"

void RunGuarded(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Application->ShowException(e);
  } catch (...) {
    Application->ShowException(Exception(""));
  }
}
