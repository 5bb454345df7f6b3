/*
 * Holds a plain value, a getter, or nothing yet. Get prefers the getter and otherwise returns the
 * stored value, which is a value-initialised T while unset. Set drops the getter, so a bound
 * attribute becomes a plain one.
 */
#pragma once
// A widget argument that is either a value or a function read each time the
// widget asks for it.

#include "CoreMinimal.h"

template <class T>
class TAttribute
{
public:
	TAttribute() = default;
	TAttribute(const T& InValue) : Value(InValue), bIsSet(true) {}
	template <class U, class = std::enable_if_t<std::is_constructible_v<T, U> && !std::is_invocable_v<U>>>
	TAttribute(U&& InValue) : Value(T(std::forward<U>(InValue))), bIsSet(true)
	{
	}

	static TAttribute CreateLambda(TFunction<T()> Getter)
	{
		TAttribute A;
		A.Getter = std::move(Getter);
		A.bIsSet = true;
		return A;
	}
	template <class UserClass>
	static TAttribute CreateSP(const TSharedPtr<UserClass>& Object, T (UserClass::*Method)() const)
	{
		// Held weakly, so the attribute does not keep the object alive or form a cycle when that
		// object owns it. Once the object is gone, reads give the value-initialised Fallback.
		TWeakPtr<UserClass> Weak = Object;
		T Fallback{};
		return CreateLambda([Weak, Method, Fallback]() {
			const TSharedPtr<UserClass> Pinned = Weak.lock();
			return Pinned ? ((*Pinned).*Method)() : Fallback;
		});
	}

	T Get() const { return Getter ? Getter() : Value; }
	T Get(const T& DefaultValue) const { return bIsSet ? Get() : DefaultValue; }
	bool IsSet() const { return bIsSet; }
	bool IsBound() const { return bool(Getter); }
	void Set(const T& InValue)
	{
		Getter = nullptr;
		Value = InValue;
		bIsSet = true;
	}
	/** Same plain value (bound attributes are never identical). */
	bool IdenticalTo(const TAttribute& Other) const
	{
		return !IsBound() && !Other.IsBound() && bIsSet == Other.bIsSet && Value == Other.Value;
	}

private:
	T Value{};
	TFunction<T()> Getter;
	bool bIsSet = false;
};
