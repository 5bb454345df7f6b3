/*
 * Wraps std::vector in methods that take int32 indices and report a failed search as INDEX_NONE or
 * null. Pointer searches run the matching index search and take the address of what it found, and
 * the value removers build on the searches or on the predicate removers. The vector is a public
 * base, so range loops and the Algo helpers work on it directly. Indices are not checked here, so
 * callers must keep them in range. Growing or shrinking can move the storage, so pointers,
 * references and iterators must not be kept across it.
 */
#pragma once
// TArray with the engine's API over a std::vector. Indices and counts are
// int32; Sort and StableSort of an array of pointers compare what the
// pointers point at, as the engine's do.

#include "CoreTypes.h"

#include <algorithm>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

/** Allocator tags of the engine; storage here is always the heap's. */
class FDefaultAllocator
{
};
// The inline count has no effect on storage: the class is empty and TArray never reads its
// allocator parameter.
template <int32 NumInlineElements, class SecondaryAllocator = FDefaultAllocator>
class TInlineAllocator
{
};

namespace NorvaArray
{
/** The engine's dereference rule for sorting: pointers compare their targets. */
template <class T, class Predicate>
struct TDereferenceWrapper
{
	// A reference, because the standard algorithms copy their comparator; all the copies then
	// share one Pred and whatever state it holds.
	Predicate& Pred;
	bool operator()(const T& A, const T& B) const { return Pred(A, B); }
};
// Chosen for raw pointers only, so a smart pointer is compared as itself. Both sides are
// dereferenced, so an array being sorted must hold no null pointers.
template <class T, class Predicate>
struct TDereferenceWrapper<T*, Predicate>
{
	Predicate& Pred;
	bool operator()(T* A, T* B) const { return Pred(*A, *B); }
};
struct FLess
{
	template <class T>
	bool operator()(const T& A, const T& B) const { return A < B; }
};
} // namespace NorvaArray

// Arrays that differ only in allocator tag are distinct types but share the same vector base,
// which is what lets them convert to each other.
template <class InElementType, class InAllocatorType = FDefaultAllocator>
class TArray : public std::vector<InElementType>
{
	using Base = std::vector<InElementType>;

public:
	using ElementType = InElementType;
	using SizeType = int32;

	using Base::Base;
	TArray() = default;
	TArray(const TArray&) = default;
	// Being noexcept lets a vector of TArrays move them when it grows instead of copying each one.
	TArray(TArray&&) noexcept = default;
	TArray& operator=(const TArray&) = default;
	TArray& operator=(TArray&&) noexcept = default;
	// Implicit on purpose of use: a plain vector, or a TArray with another allocator tag, can be
	// passed where this type is expected, at the cost of a copy.
	TArray(const Base& Other) : Base(Other) {}
	TArray(Base&& Other) noexcept : Base(std::move(Other)) {}
	// Copies the elements; a negative Count is treated as 0 and gives an empty array.
	TArray(const ElementType* Ptr, int32 Count) : Base(Ptr, Ptr + (Count > 0 ? Count : 0)) {}
	// The assignment operators above hide the vector's own list assignment, so it is offered again
	// here; the old contents are replaced.
	TArray& operator=(std::initializer_list<ElementType> List)
	{
		Base::operator=(List);
		return *this;
	}

	// ---- Size ----

	int32 Num() const { return int32(this->size()); }
	bool IsEmpty() const { return this->size() == 0; }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
	// The capacity, not the largest element.
	int32 Max() const { return int32(this->capacity()); }
	ElementType* GetData() { return this->data(); }
	const ElementType* GetData() const { return this->data(); }
	static constexpr size_t GetTypeSize() { return sizeof(ElementType); }
	// Counts reserved room as well as used room, but not memory the elements own themselves.
	size_t GetAllocatedSize() const { return this->capacity() * sizeof(ElementType); }

	/** Removes every element; keeps room for Slack of them. */
	void Empty(int32 Slack = 0)
	{
		this->clear();
		if (Slack <= 0)
		{
			this->shrink_to_fit();
		}
		else
		{
			// reserve only ever raises the capacity, so a buffer already larger than Slack is kept
			// as it is.
			this->reserve(size_t(Slack));
		}
	}
	/** Removes every element and keeps the memory. */
	void Reset(int32 NewSize = 0)
	{
		this->clear();
		if (NewSize > 0)
		{
			this->reserve(size_t(NewSize));
		}
	}
	// Number is a total capacity, not an extra amount. Negative values are filtered out because as
	// size_t they would become enormous requests.
	void Reserve(int32 Number)
	{
		if (Number > 0)
		{
			this->reserve(size_t(Number));
		}
	}
	void Shrink() { this->shrink_to_fit(); }
	/** New elements are value-initialised. */
	void SetNum(int32 NewNum, bool bAllowShrinking = true)
	{
		// A negative count empties the array; a smaller count drops elements from the end.
		this->resize(size_t(NewNum > 0 ? NewNum : 0));
		if (bAllowShrinking)
		{
			this->shrink_to_fit();
		}
	}
	// New elements are value-initialised, so numbers become 0 while a class with its own default
	// constructor gets what that constructor sets.
	void SetNumZeroed(int32 NewNum, bool bAllowShrinking = true) { SetNum(NewNum, bAllowShrinking); }
	// New elements are value-initialised here too, so this costs the same as SetNum.
	void SetNumUninitialized(int32 NewNum, bool bAllowShrinking = true) { SetNum(NewNum, bAllowShrinking); }
	// Replaces the whole contents with copies of Element, which must not be a reference into this
	// array.
	void Init(const ElementType& Element, int32 Number) { this->assign(size_t(Number > 0 ? Number : 0), Element); }

	// ---- Adding ----

	int32 Add(const ElementType& Item)
	{
		this->push_back(Item);
		return Num() - 1;
	}
	int32 Add(ElementType&& Item)
	{
		this->push_back(std::move(Item));
		return Num() - 1;
	}
	// The returned reference lasts only until the array next reallocates; keep the index instead
	// if more elements will follow.
	ElementType& Add_GetRef(const ElementType& Item) { return this->emplace_back(Item); }
	ElementType& Add_GetRef(ElementType&& Item) { return this->emplace_back(std::move(Item)); }
	template <class... ArgsType>
	int32 Emplace(ArgsType&&... Args)
	{
		this->emplace_back(std::forward<ArgsType>(Args)...);
		return Num() - 1;
	}
	template <class... ArgsType>
	ElementType& Emplace_GetRef(ArgsType&&... Args)
	{
		return this->emplace_back(std::forward<ArgsType>(Args)...);
	}
	// Index may run from 0 to Num(), where Num() appends; elements from Index on move up by one.
	template <class... ArgsType>
	void EmplaceAt(int32 Index, ArgsType&&... Args)
	{
		this->emplace(this->begin() + Index, std::forward<ArgsType>(Args)...);
	}
	/** The index of an equal element already there, else of the one added. */
	int32 AddUnique(const ElementType& Item)
	{
		// The search is linear, so filling a large array this way takes quadratic time.
		const int32 Index = Find(Item);
		return Index != INDEX_NONE ? Index : Add(Item);
	}
	int32 AddUnique(ElementType&& Item)
	{
		const int32 Index = Find(Item);
		// Item is moved from only when no equal element was found; otherwise the caller's object
		// is left untouched.
		return Index != INDEX_NONE ? Index : Add(std::move(Item));
	}
	/** Adds Count value-initialised elements; returns the first one's index. */
	int32 AddDefaulted(int32 Count = 1)
	{
		// Taken before the resize, so it is the first new index: adding 2 to an array of 3 returns
		// 3. With a Count of 0 or less nothing is added and Num() comes back.
		const int32 First = Num();
		this->resize(this->size() + size_t(Count > 0 ? Count : 0));
		return First;
	}
	ElementType& AddDefaulted_GetRef() { return this->emplace_back(); }
	int32 AddZeroed(int32 Count = 1) { return AddDefaulted(Count); }
	ElementType& AddZeroed_GetRef() { return this->emplace_back(); }
	int32 AddUninitialized(int32 Count = 1) { return AddDefaulted(Count); }
	void Push(const ElementType& Item) { Add(Item); }
	void Push(ElementType&& Item) { Add(std::move(Item)); }

	template <class OtherAllocator>
	void Append(const TArray<ElementType, OtherAllocator>& Source)
	{
		this->insert(this->end(), Source.begin(), Source.end());
	}
	template <class OtherAllocator>
	void Append(TArray<ElementType, OtherAllocator>&& Source)
	{
		this->insert(this->end(), std::make_move_iterator(Source.begin()), std::make_move_iterator(Source.end()));
		// The moved-from elements still sit in Source until this drops them; Source ends up empty
		// but keeps its buffer.
		Source.clear();
	}
	void Append(const ElementType* Ptr, int32 Count)
	{
		// A null Ptr or a Count of 0 or less adds nothing. Ptr must point outside this array,
		// since vector's range insert does not accept its own elements.
		if (Ptr && Count > 0)
		{
			this->insert(this->end(), Ptr, Ptr + Count);
		}
	}
	void Append(std::initializer_list<ElementType> List) { this->insert(this->end(), List.begin(), List.end()); }
	TArray& operator+=(const TArray& Source)
	{
		Append(Source);
		return *this;
	}
	TArray& operator+=(TArray&& Source)
	{
		// Source has a name and so is an lvalue here; without std::move the copying Append would
		// be chosen.
		Append(std::move(Source));
		return *this;
	}

	// Index must lie between 0 and Num(). Later elements shift up, so inserting X at 1 into {A, B}
	// gives {A, X, B}.
	int32 Insert(const ElementType& Item, int32 Index)
	{
		this->insert(this->begin() + Index, Item);
		return Index;
	}
	int32 Insert(ElementType&& Item, int32 Index)
	{
		this->insert(this->begin() + Index, std::move(Item));
		return Index;
	}
	// The returned index is that of the first inserted element; the rest follow in their original
	// order.
	int32 Insert(const TArray& Items, int32 Index)
	{
		this->insert(this->begin() + Index, Items.begin(), Items.end());
		return Index;
	}
	int32 Insert(std::initializer_list<ElementType> Items, int32 Index)
	{
		this->insert(this->begin() + Index, Items.begin(), Items.end());
		return Index;
	}
	int32 InsertDefaulted(int32 Index, int32 Count = 1)
	{
		// One default element is built and then copied Count times, so the type must be copyable,
		// which AddDefaulted does not require.
		this->insert(this->begin() + Index, size_t(Count > 0 ? Count : 0), ElementType());
		return Index;
	}

	// ---- Access ----

	ElementType& Last(int32 IndexFromTheEnd = 0) { return (*this)[this->size() - 1 - size_t(IndexFromTheEnd)]; }
	// Counts back from the end: with 3 elements, 0 gives index 2 and 1 gives index 1. The argument
	// must be less than Num(), so an empty array has no valid call.
	const ElementType& Last(int32 IndexFromTheEnd = 0) const { return (*this)[this->size() - 1 - size_t(IndexFromTheEnd)]; }
	ElementType& Top() { return Last(); }
	const ElementType& Top() const { return Last(); }
	ElementType Pop(bool bAllowShrinking = true)
	{
		// The array must not be empty. The value is moved out first because pop_back destroys the
		// element.
		ElementType Result = std::move(this->back());
		this->pop_back();
		if (bAllowShrinking)
		{
			// May reallocate on each call, so pass false when popping in a loop.
			this->shrink_to_fit();
		}
		return Result;
	}

	// ---- Search ----

	template <class ComparisonType>
	bool Contains(const ComparisonType& Item) const
	{
		for (const ElementType& Element : *this)
		{
			if (Element == Item)
			{
				return true;
			}
		}
		return false;
	}
	template <class Predicate>
	bool ContainsByPredicate(Predicate Pred) const
	{
		return FindByPredicate(Pred) != nullptr;
	}
	/** The first equal element's index, or INDEX_NONE. */
	int32 Find(const ElementType& Item) const
	{
		for (int32 Index = 0; Index < Num(); ++Index)
		{
			if ((*this)[size_t(Index)] == Item)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	bool Find(const ElementType& Item, int32& OutIndex) const
	{
		// OutIndex is written on failure too, as INDEX_NONE, so an earlier value in it does not
		// survive.
		OutIndex = Find(Item);
		return OutIndex != INDEX_NONE;
	}
	int32 FindLast(const ElementType& Item) const
	{
		// The signed index lets the loop end at -1; an empty array starts there and goes straight
		// to INDEX_NONE.
		for (int32 Index = Num() - 1; Index >= 0; --Index)
		{
			if ((*this)[size_t(Index)] == Item)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	bool FindLast(const ElementType& Item, int32& OutIndex) const
	{
		OutIndex = FindLast(Item);
		return OutIndex != INDEX_NONE;
	}
	// Key can be any type the elements compare with through ==, so no whole element has to be
	// built for a lookup.
	template <class KeyType>
	int32 IndexOfByKey(const KeyType& Key) const
	{
		for (int32 Index = 0; Index < Num(); ++Index)
		{
			if ((*this)[size_t(Index)] == Key)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	template <class Predicate>
	int32 IndexOfByPredicate(Predicate Pred) const
	{
		for (int32 Index = 0; Index < Num(); ++Index)
		{
			if (Pred((*this)[size_t(Index)]))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	template <class Predicate>
	int32 FindLastByPredicate(Predicate Pred) const
	{
		for (int32 Index = Num() - 1; Index >= 0; --Index)
		{
			if (Pred((*this)[size_t(Index)]))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	template <class KeyType>
	ElementType* FindByKey(const KeyType& Key)
	{
		const int32 Index = IndexOfByKey(Key);
		return Index == INDEX_NONE ? nullptr : &(*this)[size_t(Index)];
	}
	template <class KeyType>
	const ElementType* FindByKey(const KeyType& Key) const
	{
		const int32 Index = IndexOfByKey(Key);
		return Index == INDEX_NONE ? nullptr : &(*this)[size_t(Index)];
	}
	template <class Predicate>
	ElementType* FindByPredicate(Predicate Pred)
	{
		const int32 Index = IndexOfByPredicate(Pred);
		return Index == INDEX_NONE ? nullptr : &(*this)[size_t(Index)];
	}
	template <class Predicate>
	const ElementType* FindByPredicate(Predicate Pred) const
	{
		const int32 Index = IndexOfByPredicate(Pred);
		return Index == INDEX_NONE ? nullptr : &(*this)[size_t(Index)];
	}
	// Returns copies in their original order and leaves this array unchanged.
	template <class Predicate>
	TArray FilterByPredicate(Predicate Pred) const
	{
		TArray Result;
		for (const ElementType& Element : *this)
		{
			if (Pred(Element))
			{
				Result.Add(Element);
			}
		}
		return Result;
	}

	// ---- Removing (order kept unless the name says Swap) ----

	/** Removes every equal element; returns how many. */
	int32 Remove(const ElementType& Item)
	{
		const ElementType Copy = Item; // Item may live in this array
		return RemoveAll([&Copy](const ElementType& Element) { return Element == Copy; });
	}
	/** Removes the first equal element; returns 0 or 1. */
	int32 RemoveSingle(const ElementType& Item)
	{
		// Item is not read after the search, so unlike Remove this needs no copy of it.
		const int32 Index = Find(Item);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		RemoveAt(Index);
		return 1;
	}
	int32 RemoveSwap(const ElementType& Item)
	{
		// Item may refer to an element here, and the swaps would overwrite it in the middle of the
		// pass.
		const ElementType Copy = Item;
		return RemoveAllSwap([&Copy](const ElementType& Element) { return Element == Copy; });
	}
	int32 RemoveSingleSwap(const ElementType& Item)
	{
		const int32 Index = Find(Item);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		RemoveAtSwap(Index);
		return 1;
	}
	void RemoveAt(int32 Index, int32 Count = 1, bool bAllowShrinking = true)
	{
		(void)bAllowShrinking;
		if (Count > 0)
		{
			// Index to Index + Count must lie inside the array: RemoveAt(1, 2) on {A, B, C, D}
			// leaves {A, D}. The capacity stays as it was, whatever the flag says.
			this->erase(this->begin() + Index, this->begin() + Index + Count);
		}
	}
	/** Fills the hole from the end; the order of what remains changes. */
	void RemoveAtSwap(int32 Index, int32 Count = 1, bool bAllowShrinking = true)
	{
		(void)bAllowShrinking;
		for (int32 Step = 0; Step < Count; ++Step)
		{
			if (Index != Num() - 1)
			{
				(*this)[size_t(Index)] = std::move(this->back());
			}
			this->pop_back();
		}
	}
	template <class Predicate>
	int32 RemoveAll(Predicate Pred)
	{
		// Packs the kept elements at the front in order and returns where they end. The lambda
		// holds Pred by reference, so a predicate with state is not split among copies.
		const auto NewEnd = std::remove_if(this->begin(), this->end(), [&Pred](const ElementType& Element) { return bool(Pred(Element)); });
		// Must be counted before the erase, which invalidates both iterators. Removing 2 from {1,
		// 2, 3, 2} puts NewEnd at index 2, so 4 - 2 = 2 were removed.
		const int32 Removed = int32(this->end() - NewEnd);
		this->erase(NewEnd, this->end());
		return Removed;
	}
	template <class Predicate>
	int32 RemoveAllSwap(Predicate Pred, bool bAllowShrinking = true)
	{
		(void)bAllowShrinking;
		int32 Removed = 0;
		for (int32 Index = 0; Index < Num();)
		{
			if (Pred((*this)[size_t(Index)]))
			{
				// Index stays put because the element swapped in from the end has not been tested
				// yet. Removing 5 from {5, 1, 5} matches twice at index 0 and leaves {1}.
				RemoveAtSwap(Index);
				++Removed;
			}
			else
			{
				++Index;
			}
		}
		return Removed;
	}

	// ---- Order ----

	void Sort() { Sort(NorvaArray::FLess()); }
	// Pred receives elements, or the targets when the elements are raw pointers, and must return
	// false for equal ones. Equal elements may change their relative order.
	template <class Predicate>
	void Sort(Predicate Pred)
	{
		std::sort(this->begin(), this->end(), NorvaArray::TDereferenceWrapper<ElementType, Predicate>{Pred});
	}
	void StableSort() { StableSort(NorvaArray::FLess()); }
	// Follows the same predicate rules as Sort but keeps equal elements in their existing order.
	template <class Predicate>
	void StableSort(Predicate Pred)
	{
		std::stable_sort(this->begin(), this->end(), NorvaArray::TDereferenceWrapper<ElementType, Predicate>{Pred});
	}
	void Swap(int32 FirstIndex, int32 SecondIndex)
	{
		std::swap((*this)[size_t(FirstIndex)], (*this)[size_t(SecondIndex)]);
	}
};

// The array owns its copies, so later changes to the source memory do not show in it.
template <class T>
TArray<T> MakeArrayCopy(const T* Ptr, int32 Count)
{
	return TArray<T>(Ptr, Count);
}
