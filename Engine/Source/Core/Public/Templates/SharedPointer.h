/*
 * Adds the engine's member names to the standard smart pointers by deriving from them, so a
 * pointer made here shares its count with a std::shared_ptr to the same object. Conversions take
 * the standard base type, which lets TSharedPtr, TSharedRef and TWeakPtr of either mode turn into
 * each other. Ownership starts at MakeShared, MakeShareable or an explicit constructor from a raw
 * pointer, and the cast helpers and Pin pass on that same count. Turning a pointer into a
 * reference does no null check, so the caller tests it first.
 */
#pragma once
// The engine's shared pointers over std::shared_ptr: TSharedPtr (may be
// null), TSharedRef (made by MakeShared or from a valid pointer), TWeakPtr
// (Pin to use), TSharedFromThis (AsShared, SharedThis). Reference counts are
// always thread-safe here, whatever ESPMode says.

#include "CoreTypes.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

enum class ESPMode : uint8
{
	NotThreadSafe = 0,
	ThreadSafe = 1,
};

// Declared ahead because the members below name one another's types. The default for Mode may be
// given once per template, so it stands here and is not repeated at the definitions.
template <class ObjectType, ESPMode Mode = ESPMode::ThreadSafe> class TSharedRef;
template <class ObjectType, ESPMode Mode = ESPMode::ThreadSafe> class TSharedPtr;
template <class ObjectType, ESPMode Mode = ESPMode::ThreadSafe> class TWeakPtr;

template <class ObjectType, ESPMode Mode>
class TSharedPtr : public std::shared_ptr<ObjectType>
{
	using Base = std::shared_ptr<ObjectType>;

public:
	using ElementType = ObjectType;

	TSharedPtr() = default;
	TSharedPtr(std::nullptr_t) {}
	TSharedPtr(const TSharedPtr&) = default;
	TSharedPtr(TSharedPtr&&) noexcept = default;
	TSharedPtr& operator=(const TSharedPtr&) = default;
	TSharedPtr& operator=(TSharedPtr&&) noexcept = default;
	// Takes a TSharedRef as well, since that derives from std::shared_ptr too. The constraint
	// removes this constructor for unrelated types, which keeps functions overloaded on different
	// pointer types unambiguous.
	template <class Other>
		requires std::is_convertible_v<Other*, ObjectType*>
	TSharedPtr(const std::shared_ptr<Other>& Pointer) : Base(Pointer) {}
	template <class Other>
		requires std::is_convertible_v<Other*, ObjectType*>
	TSharedPtr(std::shared_ptr<Other>&& Pointer) noexcept : Base(std::move(Pointer)) {}
	/** Takes ownership of a new object (the engine's MakeShareable form). */
	template <class Other>
		requires std::is_convertible_v<Other*, ObjectType*>
	explicit TSharedPtr(Other* Object) : Base(Object) {}
	// The deleter moves into the shared count along with the object, so a custom one still runs at
	// the end; Unique is left null.
	template <class Other, class Deleter>
		requires std::is_convertible_v<Other*, ObjectType*>
	TSharedPtr(std::unique_ptr<Other, Deleter>&& Unique) : Base(std::move(Unique)) {}
	template <class Other, class Deleter>
		requires std::is_convertible_v<Other*, ObjectType*>
	TSharedPtr& operator=(std::unique_ptr<Other, Deleter>&& Unique)
	{
		Base::operator=(std::move(Unique));
		return *this;
	}
	/** Aliasing: shares Owner's count, points at Object. */
	template <class Other>
	TSharedPtr(const std::shared_ptr<Other>& Owner, ObjectType* Object) : Base(Owner, Object) {}

	bool IsValid() const { return Base::get() != nullptr; }
	ObjectType* Get() const { return Base::get(); }
	void Reset() { Base::reset(); }
	/** The pointer must be valid. */
	TSharedRef<ObjectType, Mode> ToSharedRef() const { return TSharedRef<ObjectType, Mode>(*this); }
	int32 GetSharedReferenceCount() const { return int32(Base::use_count()); }
	// False for a null pointer, whose count is 0. While other threads copy or drop pointers to the
	// object the answer may be outdated as soon as it is given.
	bool IsUnique() const { return Base::use_count() == 1; }
};

template <class ObjectType, ESPMode Mode>
class TSharedRef : public std::shared_ptr<ObjectType>
{
	using Base = std::shared_ptr<ObjectType>;

public:
	using ElementType = ObjectType;

	TSharedRef() = default;
	TSharedRef(const TSharedRef&) = default;
	TSharedRef(TSharedRef&&) noexcept = default;
	TSharedRef& operator=(const TSharedRef&) = default;
	TSharedRef& operator=(TSharedRef&&) noexcept = default;
	template <class Other>
		requires std::is_convertible_v<Other*, ObjectType*>
	TSharedRef(const std::shared_ptr<Other>& Pointer) : Base(Pointer) {}
	template <class Other>
		requires std::is_convertible_v<Other*, ObjectType*>
	TSharedRef(std::shared_ptr<Other>&& Pointer) noexcept : Base(std::move(Pointer)) {}
	// Starts a new count, so Object must not already be owned by another shared pointer: two
	// counts would each delete it.
	template <class Other>
		requires std::is_convertible_v<Other*, ObjectType*>
	explicit TSharedRef(Other* Object) : Base(Object) {}

	ObjectType* Get() const { return Base::get(); }
	/** Always true for a reference made as the engine makes them. */
	bool IsValid() const { return Base::get() != nullptr; }
	TSharedPtr<ObjectType, Mode> ToSharedPtr() const { return TSharedPtr<ObjectType, Mode>(*this); }
	TWeakPtr<ObjectType, Mode> ToWeakPtr() const { return TWeakPtr<ObjectType, Mode>(*this); }
	int32 GetSharedReferenceCount() const { return int32(Base::use_count()); }
	bool IsUnique() const { return Base::use_count() == 1; }
};

template <class ObjectType, ESPMode Mode>
class TWeakPtr : public std::weak_ptr<ObjectType>
{
	using Base = std::weak_ptr<ObjectType>;

public:
	TWeakPtr() = default;
	TWeakPtr(std::nullptr_t) {}
	TWeakPtr(const TWeakPtr&) = default;
	TWeakPtr(TWeakPtr&&) noexcept = default;
	TWeakPtr& operator=(const TWeakPtr&) = default;
	TWeakPtr& operator=(TWeakPtr&&) noexcept = default;
	template <class Other>
		requires std::is_convertible_v<Other*, ObjectType*>
	TWeakPtr(const std::shared_ptr<Other>& Pointer) : Base(Pointer) {}
	template <class Other>
		requires std::is_convertible_v<Other*, ObjectType*>
	TWeakPtr(const std::weak_ptr<Other>& Pointer) : Base(Pointer) {}
	template <class Other>
		requires std::is_convertible_v<Other*, ObjectType*>
	TWeakPtr& operator=(const std::shared_ptr<Other>& Pointer)
	{
		Base::operator=(Pointer);
		return *this;
	}

	// Taking the object and testing that it still lives are one atomic step, so test the pointer
	// returned. After a separate IsValid another thread could still drop the last reference.
	TSharedPtr<ObjectType, Mode> Pin() const { return TSharedPtr<ObjectType, Mode>(Base::lock()); }
	bool IsValid() const { return !Base::expired(); }
	void Reset() { Base::reset(); }
	// An expired pointer pins to null and therefore matches a null Other.
	bool HasSameObject(const void* Other) const { return Pin().Get() == Other; }
	// Compares owners, not addresses, so the result holds after the object is gone. Two empty
	// pointers are equal, but an expired one differs from an empty one.
	friend bool operator==(const TWeakPtr& A, const TWeakPtr& B) { return !A.owner_before(B) && !B.owner_before(A); }
	friend bool operator!=(const TWeakPtr& A, const TWeakPtr& B) { return !(A == B); }
};

/** Base of a class whose objects hand out shared references to themselves. */
template <class ObjectType, ESPMode Mode = ESPMode::ThreadSafe>
class TSharedFromThis : public std::enable_shared_from_this<ObjectType>
{
public:
	// Needs a shared pointer that already owns the object; in a constructor there is none yet and
	// shared_from_this throws std::bad_weak_ptr.
	TSharedRef<ObjectType, Mode> AsShared() { return TSharedRef<ObjectType, Mode>(this->shared_from_this()); }
	TSharedRef<const ObjectType, Mode> AsShared() const { return TSharedRef<const ObjectType, Mode>(this->shared_from_this()); }
	// Does not throw when nothing owns the object yet; the weak pointer is then empty.
	TWeakPtr<ObjectType, Mode> AsWeak() { return TWeakPtr<ObjectType, Mode>(this->weak_from_this()); }
	TWeakPtr<const ObjectType, Mode> AsWeak() const { return TWeakPtr<const ObjectType, Mode>(this->weak_from_this()); }
	bool DoesSharedInstanceExist() const { return !this->weak_from_this().expired(); }
};

/** A shared reference to This as its own class (This derives from TSharedFromThis of a base). */
template <class ObjectType>
TSharedRef<ObjectType> SharedThis(ObjectType* This)
{
	// AsShared returns the class named in TSharedFromThis, perhaps a base; the cast goes back to
	// This's own class and keeps the same count.
	return TSharedRef<ObjectType>(std::static_pointer_cast<ObjectType>(This->AsShared()));
}
template <class ObjectType>
TSharedRef<const ObjectType> SharedThis(const ObjectType* This)
{
	return TSharedRef<const ObjectType>(std::static_pointer_cast<const ObjectType>(This->AsShared()));
}

template <class ObjectType, ESPMode Mode = ESPMode::ThreadSafe, class... ArgTypes>
TSharedRef<ObjectType, Mode> MakeShared(ArgTypes&&... Args)
{
	// Object and count usually share one allocation, whose memory stays taken until the last weak
	// pointer is gone too, although the destructor runs with the last shared one.
	return TSharedRef<ObjectType, Mode>(std::make_shared<ObjectType>(std::forward<ArgTypes>(Args)...));
}
/** Takes ownership of an object made with new. */
template <class ObjectType>
TSharedPtr<ObjectType> MakeShareable(ObjectType* Object)
{
	return TSharedPtr<ObjectType>(Object);
}

template <class To, class From>
TSharedPtr<To> StaticCastSharedPtr(const std::shared_ptr<From>& Pointer)
{
	// The cast is not checked at run time: the object must really be a To. A null pointer stays
	// null.
	return TSharedPtr<To>(std::static_pointer_cast<To>(Pointer));
}
template <class To, class From>
TSharedRef<To> StaticCastSharedRef(const std::shared_ptr<From>& Reference)
{
	return TSharedRef<To>(std::static_pointer_cast<To>(Reference));
}
template <class To, class From>
TSharedPtr<To> ConstCastSharedPtr(const std::shared_ptr<From>& Pointer)
{
	return TSharedPtr<To>(std::const_pointer_cast<To>(Pointer));
}
template <class To, class From>
TSharedRef<To> ConstCastSharedRef(const std::shared_ptr<From>& Reference)
{
	return TSharedRef<To>(std::const_pointer_cast<To>(Reference));
}

// Hashes the address, in line with the operator== of std::shared_ptr, so equal pointers land in
// the same bucket whatever the objects hold.
template <class T, ESPMode Mode>
struct std::hash<TSharedPtr<T, Mode>>
{
	size_t operator()(const TSharedPtr<T, Mode>& Pointer) const noexcept { return std::hash<const void*>()(Pointer.Get()); }
};
template <class T, ESPMode Mode>
struct std::hash<TSharedRef<T, Mode>>
{
	size_t operator()(const TSharedRef<T, Mode>& Reference) const noexcept { return std::hash<const void*>()(Reference.Get()); }
};
