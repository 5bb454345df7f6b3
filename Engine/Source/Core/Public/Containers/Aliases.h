#pragma once
// The engine's value types, all in one include (CoreMinimal brings it).
// Each type keeps the engine's API; see Engine/README.md for where storage
// or meaning differs from the engine's.

#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/Set.h"
#include "Containers/UnrealString.h"
#include "Misc/Optional.h"
#include "Templates/Pair.h"
#include "Templates/SharedPointer.h"
#include "Templates/UniquePtr.h"

#include <functional>
// The engine layer's own code keeps using these underneath.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

template <class F> using TFunction = std::function<F>;
template <class F> using TUniqueFunction = std::function<F>;
