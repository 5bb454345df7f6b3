#pragma once
// Small templates of the engine's: TGuardValue sets a variable for a scope
// and puts the old value back when the scope ends; MoveTemp casts to an
// rvalue (the engine's name for std::move).

#include <type_traits>

template <typename T>
constexpr std::remove_reference_t<T>&& MoveTemp(T&& Object) noexcept
{
	return static_cast<std::remove_reference_t<T>&&>(Object);
}

template <typename RefType, typename AssignedType = RefType>
struct TGuardValue
{
	TGuardValue(RefType& InReference, const AssignedType& NewValue) : Reference(InReference), OldValue(InReference) { Reference = NewValue; }
	~TGuardValue() { Reference = OldValue; }
	TGuardValue(const TGuardValue&) = delete;
	TGuardValue& operator=(const TGuardValue&) = delete;
	const AssignedType& operator*() const { return OldValue; }

private:
	RefType& Reference;
	AssignedType OldValue;
};
