#pragma once
// Pointer types for cultures, for headers that only pass cultures around.

#include <memory>

class FCulture;
using FCulturePtr = std::shared_ptr<FCulture>;
using FCultureRef = std::shared_ptr<FCulture>; // never null where the engine returns a reference
