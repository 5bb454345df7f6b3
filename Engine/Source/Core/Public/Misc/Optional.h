/*
 * Extends std::optional with engine-style accessors that all work on the base's own storage, so a
 * value set through either interface is visible through the other.
 */
#pragma once
// TOptional over std::optional, with the engine's members.

#include <optional>
#include <type_traits>
#include <utility>

inline constexpr std::nullopt_t NullOpt = std::nullopt;

template <class OptionalType>
class TOptional : public std::optional<OptionalType>
{
	using Base = std::optional<OptionalType>;

public:
	using ElementType = OptionalType;

	using Base::Base;
	// Declared explicitly because the other constructors here suppress the implicit default one,
	// and inheriting Base's constructors does not supply it.
	TOptional() = default;
	TOptional(const TOptional&) = default;
	TOptional(TOptional&&) = default;
	TOptional& operator=(const TOptional&) = default;
	TOptional& operator=(TOptional&&) = default;
	// Inherited constructors leave out Base's copy and move, so these two let a plain
	// std::optional become a TOptional.
	TOptional(const Base& Other) : Base(Other) {}
	TOptional(Base&& Other) : Base(std::move(Other)) {}
	// The constraint keeps TOptional arguments out, leaving them to the copy and move assignments
	// above.
	template <class U = OptionalType>
		requires(!std::is_same_v<std::decay_t<U>, TOptional> && std::is_constructible_v<OptionalType, U &&>)
	TOptional& operator=(U&& Value)
	{
		Base::operator=(std::forward<U>(Value));
		return *this;
	}
	TOptional& operator=(std::nullopt_t)
	{
		Base::reset();
		return *this;
	}

	bool IsSet() const { return Base::has_value(); }
	/** The value must be set. */
	OptionalType& GetValue() { return **this; }
	const OptionalType& GetValue() const { return **this; }
	/** The value, or Default when none is set. */
	const OptionalType& Get(const OptionalType& Default) const { return IsSet() ? **this : Default; }
	// The pointer refers to storage inside this object, so it dangles after Reset or destruction.
	OptionalType* GetPtrOrNull() { return IsSet() ? &**this : nullptr; }
	const OptionalType* GetPtrOrNull() const { return IsSet() ? &**this : nullptr; }
	void Reset() { Base::reset(); }
	// Two unset optionals are equal; values are compared only when both are set.
	friend bool operator==(const TOptional& A, const TOptional& B)
	{
		return A.IsSet() == B.IsSet() && (!A.IsSet() || *A == *B);
	}
	friend bool operator!=(const TOptional& A, const TOptional& B) { return !(A == B); }

	// Any value already held is destroyed before the new one is constructed in place.
	template <class... ArgTypes>
	OptionalType& Emplace(ArgTypes&&... Args)
	{
		return Base::emplace(std::forward<ArgTypes>(Args)...);
	}
};
