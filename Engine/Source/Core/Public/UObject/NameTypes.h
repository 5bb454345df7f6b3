#pragma once
// FName: a case-insensitive name that keeps the spelling it was first made
// with, plus a number suffix ("Button_2" is "Button" with number 2).

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

#include <functional>
#include <string>
#include <string_view>

class FName
{
public:
	FName() = default;
	FName(const char* Name) : FName(std::string_view(Name ? Name : "")) {}
	FName(const std::string& Name) : FName(std::string_view(Name)) {}
	explicit FName(std::string_view Name);
	/** Base name with an explicit number: FName("Button", 3) is "Button_2". */
	FName(std::string_view BaseName, int32 InNumber);

	bool IsNone() const { return Index == 0 && Number == 0; }
	bool IsValid() const { return true; }

	FString ToString() const;
	void ToString(FString& Out) const { Out = ToString(); }
	/** The name without its number suffix. */
	FString GetPlainNameString() const;
	/** Stored number: 0 means no suffix, N means suffix N - 1. */
	int32 GetNumber() const { return Number; }
	void SetNumber(int32 InNumber) { Number = InNumber; }
	uint32 GetComparisonIndex() const { return Index; }

	bool operator==(const FName& Other) const { return Index == Other.Index && Number == Other.Number; }
	bool operator!=(const FName& Other) const { return !(*this == Other); }
	/** The engine's ordering: names compare as text ignoring ASCII case, then by number. */
	bool operator<(const FName& Other) const { return Compare(Other) < 0; }
	int32 Compare(const FName& Other) const;
	bool LexicalLess(const FName& Other) const { return Compare(Other) < 0; }
	bool FastLess(const FName& Other) const
	{
		return Index != Other.Index ? Index < Other.Index : Number < Other.Number;
	}

	/** Case-insensitive equality with a plain string, number suffix included. */
	bool IsEqualIgnoreCase(std::string_view Text) const;

	/**
	 * A property or member name as the editor shows it: words split at case
	 * changes and before numbers, underscores as spaces, each word's first
	 * letter upper-case; with bIsBool a leading b before an upper-case letter is dropped.
	 */
	static FString NameToDisplayString(const FString& InDisplayName, const bool bIsBool);

	friend uint32 GetTypeHash(const FName& Name) { return Name.Index * 0x9E3779B1u ^ uint32(Name.Number); }

private:
	uint32 Index = 0; // entry of the base name in the name table; 0 is "None"
	int32 Number = 0;
};

inline const FName NAME_None;

template <>
struct std::hash<FName>
{
	size_t operator()(const FName& Name) const noexcept { return GetTypeHash(Name); }
};

inline FString LexToString(const FName& Name) { return Name.ToString(); }
