#pragma once
// An enumeration value kept in one byte, as older engine types hold theirs;
// reflected as a byte property that knows its enumeration.

#include "CoreTypes.h"

#include <type_traits>

template <class TEnum>
class TEnumAsByte
{
	static_assert(std::is_enum_v<TEnum>, "TEnumAsByte holds an enumeration");

public:
	using EnumType = TEnum;

	TEnumAsByte() = default;
	TEnumAsByte(TEnum InValue) : Value(static_cast<uint8>(InValue)) {}
	explicit TEnumAsByte(int32 InValue) : Value(static_cast<uint8>(InValue)) {}
	explicit TEnumAsByte(uint8 InValue) : Value(InValue) {}

	bool operator==(TEnum Other) const { return static_cast<TEnum>(Value) == Other; }
	bool operator==(TEnumAsByte Other) const { return Value == Other.Value; }
	operator TEnum() const { return static_cast<TEnum>(Value); }
	TEnum GetValue() const { return static_cast<TEnum>(Value); }
	uint8 GetIntValue() const { return Value; }

private:
	uint8 Value = 0;
};
