#pragma once
// Plain value types are the standard library's. These aliases let the
// plug-ins keep the engine's spelling of a type; every member is std's.

#include <functional>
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

using FString = std::string;
template <class T> using TArray = std::vector<T>;
template <class K, class V, class H = std::hash<K>, class E = std::equal_to<K>>
using TMap = std::unordered_map<K, V, H, E>;
template <class K, class H = std::hash<K>, class E = std::equal_to<K>>
using TSet = std::unordered_set<K, H, E>;
template <class T> using TOptional = std::optional<T>;
template <class T> using TSharedPtr = std::shared_ptr<T>;
template <class T> using TSharedRef = std::shared_ptr<T>;
template <class T> using TWeakPtr = std::weak_ptr<T>;
template <class T> using TUniquePtr = std::unique_ptr<T>;
template <class F> using TFunction = std::function<F>;
template <class A, class B> using TPair = std::pair<A, B>;
