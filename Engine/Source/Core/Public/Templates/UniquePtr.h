/*
 * Wraps std::unique_ptr under the engine's member names, keeping its single ownership and
 * move-only use.
 */
#pragma once
// TUniquePtr over std::unique_ptr, with the engine's members and MakeUnique.

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

template <class T, class Deleter = std::default_delete<T>>
class TUniquePtr : public std::unique_ptr<T, Deleter>
{
	using Base = std::unique_ptr<T, Deleter>;

public:
	using ElementType = T;

	TUniquePtr() = default;
	TUniquePtr(std::nullptr_t) {}
	TUniquePtr(TUniquePtr&&) noexcept = default;
	TUniquePtr& operator=(TUniquePtr&&) noexcept = default;
	explicit TUniquePtr(typename Base::pointer Object) : Base(Object) {}
	template <class Other, class OtherDeleter>
		requires std::is_convertible_v<Other*, T*>
	TUniquePtr(std::unique_ptr<Other, OtherDeleter>&& Other_) noexcept : Base(std::move(Other_)) {}
	// The move assignment declared above hides the base's null form, so it is given again.
	TUniquePtr& operator=(std::nullptr_t)
	{
		Base::reset();
		return *this;
	}

	bool IsValid() const { return Base::get() != nullptr; }
	auto Get() const { return Base::get(); }
	void Reset(typename Base::pointer Object = nullptr) { Base::reset(Object); }
	// Gives up ownership without deleting; the caller must now destroy the object.
	[[nodiscard]] auto Release() { return Base::release(); }
};

// Arrays are shut out because new T(...) makes one object, while the deleter of an array type
// calls delete[].
template <class T, class... ArgTypes>
	requires(!std::is_array_v<T>)
TUniquePtr<T> MakeUnique(ArgTypes&&... Args)
{
	return TUniquePtr<T>(new T(std::forward<ArgTypes>(Args)...));
}
