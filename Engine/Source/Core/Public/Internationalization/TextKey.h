#pragma once
// The identity of a localisable text: its namespace and key. Texts made
// from a string, formatted texts and numbers have the empty identity.

#include "CoreTypes.h"
#include "Containers/Aliases.h"

#include <functional>
#include <string_view>
#include <tuple>

class FTextId
{
public:
	FTextId() = default;
	FTextId(std::string_view InNamespace, std::string_view InKey) : Namespace(InNamespace), Key(InKey) {}

	const FString& GetNamespace() const { return Namespace; }
	const FString& GetKey() const { return Key; }
	bool IsEmpty() const { return Namespace.empty() && Key.empty(); }

	bool operator==(const FTextId& Other) const { return Namespace == Other.Namespace && Key == Other.Key; }
	bool operator!=(const FTextId& Other) const { return !(*this == Other); }
	bool operator<(const FTextId& Other) const { return std::tie(Namespace, Key) < std::tie(Other.Namespace, Other.Key); }

private:
	FString Namespace;
	FString Key;
};

template <>
struct std::hash<FTextId>
{
	size_t operator()(const FTextId& Id) const
	{
		const size_t A = std::hash<std::string>()(Id.GetNamespace());
		return A ^ (std::hash<std::string>()(Id.GetKey()) + 0x9E3779B97F4A7C15ull + (A << 6) + (A >> 2));
	}
};
