// Registers a test's own resource kind (or a stand-in for a real one) at start.
#pragma once

#include "res/Res.h"

template <class T>
struct ResRegistration {
  ResRegistration(const char* extension, const char* folder) {
    CResMgr::GetInstance().RegisterType(extension, folder, new T());
  }
};
