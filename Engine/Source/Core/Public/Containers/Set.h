/*
 * Stores unique elements in a vector of slots and finds them through a hash index of bucket
 * chains, where buckets and chains hold slot numbers instead of pointers. The set builds an
 * element, looks up its key, then either overwrites the match or hands the element and its hash to
 * the table. The table does not look for duplicates itself, so that lookup must come first. The
 * key functions supply the key, the equality test and the hash, and keys that match must hash
 * alike. Slot numbers also serve as element ids and iterator positions, so compacting or sorting
 * can change what an old id names.
 */
#pragma once
// TSet with the engine's API and iteration order. Elements live in a sparse
// array: iteration follows it, so a set iterates in insertion order until an
// element is removed; the hole it leaves is filled by the next element added
// (the most recently freed hole first), as the engine's sets do. Removing
// never moves other elements, so removing the current element while
// iterating (RemoveCurrent) is safe; adding may move them all.

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Misc/StringUtils.h"
#include "Templates/TypeHash.h"

#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// An empty tag. The table keeps its storage in std::vector whichever allocator is named, so the
// parameter just makes distinct set types.
class FDefaultSetAllocator
{
};

namespace NorvaSet
{
// A type without a usable std::hash fails this test, and HashOf then needs a GetTypeHash overload
// to compile.
template <class T>
concept THasStdHash = requires(const T& Value) { { std::hash<T>()(Value) } -> std::convertible_to<size_t>; };
template <class T>
concept THasTypeHash = requires(const T& Value) { { GetTypeHash(Value) } -> std::convertible_to<uint32>; };

/** std::hash where the type has one (faster for strings), else the engine's GetTypeHash. */
template <class T>
uint32 HashOf(const T& Value)
{
	if constexpr (THasStdHash<T>)
	{
		const uint64 Hash = uint64(std::hash<T>()(Value));
		// Folds the high half into the low half so that differences in the upper 32 bits still
		// count: 0x0000000100000002 gives 1 ^ 2 = 3.
		return uint32(Hash ^ (Hash >> 32));
	}
	else
	{
		return uint32(GetTypeHash(Value));
	}
}
} // namespace NorvaSet

/** How a set finds an element's key, compares keys and hashes them. */
template <class ElementType, bool bInAllowDuplicateKeys = false>
struct DefaultKeyFuncs
{
	using KeyType = ElementType;
	using KeyInitType = const ElementType&;
	using ElementInitType = const ElementType&;
	static constexpr bool bAllowDuplicateKeys = bInAllowDuplicateKeys;
	static const KeyType& GetSetKey(const ElementType& Element) { return Element; }
	static bool Matches(const KeyType& A, const KeyType& B) { return A == B; }
	static uint32 GetKeyHash(const KeyType& Key) { return NorvaSet::HashOf(Key); }
};

/** Set key functions for strings that ignore the case of ASCII letters. */
template <class StringType>
struct TIgnoreCaseStringSetKeyFuncs : DefaultKeyFuncs<StringType>
{
	// Hides the base version rather than overriding it, which is enough because the table calls
	// KeyFuncs statically. It must be paired with the case-blind hash below: with a case-sensitive
	// hash, "abc" and "ABC" would usually differ in hash and never reach this comparison.
	static bool Matches(const StringType& A, const StringType& B) { return StringUtils::EqualsIgnoreCase(A, B); }
	static uint32 GetKeyHash(const StringType& Key) { return uint32(StringUtils::HashIgnoreCase(Key)); }
};

/** A handle to an element of a set (its index in the sparse array). */
class FSetElementId
{
public:
	FSetElementId() = default;
	static FSetElementId FromInteger(int32 Integer)
	{
		FSetElementId Id;
		Id.Index = Integer;
		return Id;
	}
	// Tells just whether an index was set; TSet::IsValidId checks that the slot really holds an
	// element.
	bool IsValidId() const { return Index != INDEX_NONE; }
	int32 AsInteger() const { return Index; }
	bool operator==(const FSetElementId& Other) const { return Index == Other.Index; }

private:
	int32 Index = INDEX_NONE;
};

namespace NorvaSet
{
/** The sparse, hashed store under TSet and TMap. */
template <class ElementType, class KeyFuncs>
class TSparseHashTable
{
public:
	using KeyType = typename KeyFuncs::KeyType;

	TSparseHashTable() = default;
	TSparseHashTable(const TSparseHashTable&) = default;
	TSparseHashTable(TSparseHashTable&& Other) noexcept
		: Slots(std::move(Other.Slots)), FreeSlots(std::move(Other.FreeSlots)), Buckets(std::move(Other.Buckets)), Count(Other.Count)
	{
		// A move leaves the source's Count unchanged. Without the reset the source would claim
		// elements it no longer has, and FindIndex would read from an empty bucket vector.
		Other.Reset();
	}
	TSparseHashTable& operator=(const TSparseHashTable&) = default;
	TSparseHashTable& operator=(TSparseHashTable&& Other) noexcept
	{
		// A self-move would otherwise end in Reset and lose the contents.
		if (this != &Other)
		{
			Slots = std::move(Other.Slots);
			FreeSlots = std::move(Other.FreeSlots);
			Buckets = std::move(Other.Buckets);
			Count = Other.Count;
			Other.Reset();
		}
		return *this;
	}

	int32 Num() const { return Count; }
	/** One past the last slot that may hold an element. */
	int32 SlotCount() const { return int32(Slots.size()); }
	// The bounds test comes first, so INDEX_NONE and indices past the end give false instead of
	// reading outside Slots.
	bool IsAllocated(int32 Index) const { return Index >= 0 && Index < SlotCount() && Slots[size_t(Index)].Element.has_value(); }
	// Does no check: Index must name an occupied slot. The reference lasts until the element is
	// removed or the slots are moved by growth, Compact or a sort.
	ElementType& At(int32 Index) { return *Slots[size_t(Index)].Element; }
	const ElementType& At(int32 Index) const { return *Slots[size_t(Index)].Element; }

	int32 FindIndex(const KeyType& Key) const
	{
		if (Count == 0)
		{
			// Before the first add there are no buckets to index. A nonzero Count guarantees at
			// least 8, since EmplaceNew creates them with the first element.
			return INDEX_NONE;
		}
		const uint32 Hash = KeyFuncs::GetKeyHash(Key);
		for (int32 Index = Buckets[Hash & (uint32(Buckets.size()) - 1)]; Index != INDEX_NONE; Index = Slots[size_t(Index)].Next)
		{
			const FSlot& Slot = Slots[size_t(Index)];
			// Comparing the cached hash first skips the costlier key comparison for most other
			// keys that share the bucket.
			if (Slot.Hash == Hash && KeyFuncs::Matches(KeyFuncs::GetSetKey(*Slot.Element), Key))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	/** Puts a new element in the hole freed last, else at the end; returns its index. */
	template <class... ArgsType>
	int32 EmplaceNew(uint32 Hash, ArgsType&&... Args)
	{
		// The caller must already know the key is absent and must pass the hash of that key. The
		// arguments must not refer to elements of this table, because growing Slots can move those
		// before the new one is built.
		int32 Index;
		if (!FreeSlots.empty())
		{
			Index = FreeSlots.back();
			FreeSlots.pop_back();
			Slots[size_t(Index)].Element.emplace(std::forward<ArgsType>(Args)...);
		}
		else
		{
			Index = SlotCount();
			Slots.emplace_back();
			Slots.back().Element.emplace(std::forward<ArgsType>(Args)...);
		}
		Slots[size_t(Index)].Hash = Hash;
		++Count;
		// Keeps at most one element per bucket on average: the 1st element creates 8 buckets, the
		// 9th doubles them to 16.
		if (size_t(Count) > Buckets.size())
		{
			// Rehash links every occupied slot, this new one included. Calling Link as well would
			// make the slot its own successor and turn the chain into a loop.
			Rehash(Buckets.empty() ? 8 : Buckets.size() * 2);
		}
		else
		{
			Link(Index);
		}
		return Index;
	}

	void RemoveAtIndex(int32 Index)
	{
		// Index must be an occupied slot, because Unlink searches the chain until it meets it. The
		// freed slot stays in the vector as a hole, so other indices keep their meaning.
		Unlink(Index);
		Slots[size_t(Index)].Element.reset();
		FreeSlots.push_back(Index);
		--Count;
	}

	void Reset()
	{
		Slots.clear();
		FreeSlots.clear();
		Buckets.clear();
		Count = 0;
	}
	void Empty(int32 ExpectedNumElements)
	{
		Reset();
		// Reset keeps the vectors' capacity for reuse; Empty asks for it to be given back before
		// reserving the expected size.
		Slots.shrink_to_fit();
		Buckets.shrink_to_fit();
		Reserve(ExpectedNumElements);
	}
	void Reserve(int32 Number)
	{
		// A negative number cast to size_t would become a huge request. Only slots are reserved;
		// the buckets still grow as elements arrive.
		if (Number > 0)
		{
			Slots.reserve(size_t(Number));
		}
	}
	/** Closes the holes, keeping the order of what remains. */
	void Compact()
	{
		if (FreeSlots.empty())
		{
			return;
		}
		std::vector<FSlot> Packed;
		Packed.reserve(size_t(Count));
		for (FSlot& Slot : Slots)
		{
			if (Slot.Element.has_value())
			{
				Packed.push_back(std::move(Slot));
			}
		}
		// Later elements move down, so ids taken earlier go stale: with slots A, hole, C, the
		// element C goes from index 2 to 1. The Next links copied along are stale too, which is
		// why a rehash must follow.
		Slots = std::move(Packed);
		FreeSlots.clear();
		Rehash(Buckets.size());
	}
	/** Compacts, then orders the elements by Less (stable when asked). */
	template <class Predicate>
	void SortElements(Predicate Less, bool bStable)
	{
		// The comparison dereferences each slot's element, so holes must be gone before sorting.
		Compact();
		auto ByElement = [&Less](const FSlot& A, const FSlot& B) { return Less(*A.Element, *B.Element); };
		if (bStable)
		{
			std::stable_sort(Slots.begin(), Slots.end(), ByElement);
		}
		else
		{
			std::sort(Slots.begin(), Slots.end(), ByElement);
		}
		// Sorting moves whole slots, cached hashes included, but buckets and Next still hold the
		// old positions. On a table that never had buckets this creates the minimum of 8.
		Rehash(Buckets.size());
	}

	// Returns Index itself when that slot is occupied, and SlotCount() when nothing follows, which
	// is the position end() uses.
	int32 FirstIndexFrom(int32 Index) const
	{
		while (Index < SlotCount() && !Slots[size_t(Index)].Element.has_value())
		{
			++Index;
		}
		return Index;
	}

private:
	struct FSlot
	{
		std::optional<ElementType> Element;
		// The key's hash, kept so that linking, unlinking and rehashing need not call the key
		// functions again.
		uint32 Hash = 0;
		// The next slot in the same bucket chain, or INDEX_NONE at its end. An index stays correct
		// when the vector reallocates, where a pointer would not.
		int32 Next = INDEX_NONE;
	};

	void Link(int32 Index)
	{
		FSlot& Slot = Slots[size_t(Index)];
		// The mask replaces a modulo and needs a power-of-two bucket count: hash 13 goes to bucket
		// 5 of 8 (13 & 7) and to bucket 13 of 16.
		int32& Head = Buckets[Slot.Hash & (uint32(Buckets.size()) - 1)];
		Slot.Next = Head;
		Head = Index;
	}
	void Unlink(int32 Index)
	{
		FSlot& Slot = Slots[size_t(Index)];
		// Points at the link that leads to the slot, be it the bucket head or another slot's Next,
		// so removing the first element of a chain needs no special case.
		int32* Link = &Buckets[Slot.Hash & (uint32(Buckets.size()) - 1)];
		while (*Link != Index)
		{
			Link = &Slots[size_t(*Link)].Next;
		}
		*Link = Slot.Next;
		Slot.Next = INDEX_NONE;
	}
	void Rehash(size_t BucketCount)
	{
		if (BucketCount < 8)
		{
			BucketCount = 8;
		}
		// Drops all the old chains; the loop below builds them anew from the cached hashes, and
		// each Link overwrites the slot's stale Next.
		Buckets.assign(BucketCount, INDEX_NONE);
		for (int32 Index = 0; Index < SlotCount(); ++Index)
		{
			if (Slots[size_t(Index)].Element.has_value())
			{
				Link(Index);
			}
		}
	}

	std::vector<FSlot> Slots;
	// Used as a stack of holes. Count plus the number of entries here equals the number of slots.
	std::vector<int32> FreeSlots;
	std::vector<int32> Buckets; // a power of two in size once anything was added
	int32 Count = 0;
};

/** Forward iteration over the allocated slots of a table. */
template <class TableType, class ElementType>
class TSparseIterator
{
public:
	using iterator_category = std::forward_iterator_tag;
	using difference_type = std::ptrdiff_t;
	using value_type = std::remove_const_t<ElementType>;
	using pointer = ElementType*;
	using reference = ElementType&;

	TSparseIterator() = default;
	TSparseIterator(TableType* InTable, int32 InIndex) : Table(InTable), Index(InTable ? InTable->FirstIndexFrom(InIndex) : 0) {}
	ElementType& operator*() const { return Table->At(Index); }
	ElementType* operator->() const { return &Table->At(Index); }
	TSparseIterator& operator++()
	{
		Index = Table->FirstIndexFrom(Index + 1);
		return *this;
	}
	// Compares positions alone, so both iterators must come from the same table.
	bool operator==(const TSparseIterator& Other) const { return Index == Other.Index; }
	bool operator!=(const TSparseIterator& Other) const { return Index != Other.Index; }
	int32 GetIndex() const { return Index; }

private:
	TableType* Table = nullptr;
	int32 Index = 0;
};
} // namespace NorvaSet

template <class InElementType, class KeyFuncs = DefaultKeyFuncs<InElementType>, class Allocator = FDefaultSetAllocator>
class TSet
{
	using FTable = NorvaSet::TSparseHashTable<InElementType, KeyFuncs>;

public:
	using ElementType = InElementType;
	using KeyType = typename KeyFuncs::KeyType;

	TSet() = default;
	TSet(std::initializer_list<ElementType> List)
	{
		for (const ElementType& Element : List)
		{
			Add(Element);
		}
	}
	template <class OtherAllocator>
	explicit TSet(const TArray<ElementType, OtherAllocator>& Array)
	{
		// A later duplicate replaces the earlier one in its place: {1, 2, 1} gives two elements,
		// with 1 still first.
		Append(Array);
	}

	int32 Num() const { return Table.Num(); }
	bool IsEmpty() const { return Table.Num() == 0; }
	void Empty(int32 ExpectedNumElements = 0) { Table.Empty(ExpectedNumElements); }
	void Reset() { Table.Reset(); }
	void Reserve(int32 Number) { Table.Reserve(Number); }
	void Compact() { Table.Compact(); }
	void Shrink() {}

	/** Adds, or replaces the element with an equal key; bIsAlreadyInSet tells which. */
	FSetElementId Add(const ElementType& Element, bool* bIsAlreadyInSet = nullptr) { return Emplace(Element, bIsAlreadyInSet); }
	FSetElementId Add(ElementType&& Element, bool* bIsAlreadyInSet = nullptr) { return Emplace(std::move(Element), bIsAlreadyInSet); }
	template <class ArgType>
	FSetElementId Emplace(ArgType&& Arg, bool* bIsAlreadyInSet = nullptr)
	{
		// Built before the lookup because the key is read from the finished element. The local
		// copy also lets Arg refer to an element of this same set.
		ElementType Element(std::forward<ArgType>(Arg));
		const int32 Existing = Table.FindIndex(KeyFuncs::GetSetKey(Element));
		if (bIsAlreadyInSet)
		{
			*bIsAlreadyInSet = Existing != INDEX_NONE;
		}
		if (Existing != INDEX_NONE)
		{
			// The whole element is replaced, not just matched: with case-blind keys, adding "ABC"
			// over "abc" stores "ABC" in the old slot. The slot's cached hash stays right because
			// matching keys hash alike.
			Table.At(Existing) = std::move(Element);
			return FSetElementId::FromInteger(Existing);
		}
		const uint32 Hash = KeyFuncs::GetKeyHash(KeyFuncs::GetSetKey(Element));
		return FSetElementId::FromInteger(Table.EmplaceNew(Hash, std::move(Element)));
	}
	template <class RangeType>
	void Append(const RangeType& Range)
	{
		for (const auto& Element : Range)
		{
			Add(Element);
		}
	}

	bool Contains(const KeyType& Key) const { return Table.FindIndex(Key) != INDEX_NONE; }
	// Changes made through the pointer must not alter the key, as the slot would stay filed under
	// its old hash. The pointer may dangle after the next add.
	ElementType* Find(const KeyType& Key)
	{
		const int32 Index = Table.FindIndex(Key);
		return Index == INDEX_NONE ? nullptr : &Table.At(Index);
	}
	const ElementType* Find(const KeyType& Key) const
	{
		const int32 Index = Table.FindIndex(Key);
		return Index == INDEX_NONE ? nullptr : &Table.At(Index);
	}
	FSetElementId FindId(const KeyType& Key) const { return FSetElementId::FromInteger(Table.FindIndex(Key)); }
	// A removed element's id becomes valid again once its slot is refilled, and then names the new
	// occupant.
	bool IsValidId(FSetElementId Id) const { return Table.IsAllocated(Id.AsInteger()); }
	ElementType& operator[](FSetElementId Id) { return Table.At(Id.AsInteger()); }
	const ElementType& operator[](FSetElementId Id) const { return Table.At(Id.AsInteger()); }
	ElementType& Get(FSetElementId Id) { return Table.At(Id.AsInteger()); }
	const ElementType& Get(FSetElementId Id) const { return Table.At(Id.AsInteger()); }

	/** Returns the number removed (0 or 1). */
	int32 Remove(const KeyType& Key)
	{
		const int32 Index = Table.FindIndex(Key);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		// Key is not read after the lookup, so it may refer to the very element being removed.
		Table.RemoveAtIndex(Index);
		return 1;
	}
	void Remove(FSetElementId Id)
	{
		if (IsValidId(Id))
		{
			Table.RemoveAtIndex(Id.AsInteger());
		}
	}

	TArray<ElementType> Array() const
	{
		TArray<ElementType> Result;
		Result.Reserve(Num());
		for (const ElementType& Element : *this)
		{
			Result.Add(Element);
		}
		return Result;
	}
	TSet Union(const TSet& Other) const
	{
		TSet Result(*this);
		// On equal keys Other's element replaces the one from this set. Holes are copied with the
		// set, so new elements may land among the old ones.
		Result.Append(Other);
		return Result;
	}
	TSet Intersect(const TSet& Other) const
	{
		TSet Result;
		for (const ElementType& Element : *this)
		{
			if (Other.Contains(KeyFuncs::GetSetKey(Element)))
			{
				// Takes the elements from this set, not from Other, which matters when matching
				// keys belong to elements that differ. The result follows this set's order.
				Result.Add(Element);
			}
		}
		return Result;
	}
	TSet Difference(const TSet& Other) const
	{
		TSet Result;
		for (const ElementType& Element : *this)
		{
			if (!Other.Contains(KeyFuncs::GetSetKey(Element)))
			{
				Result.Add(Element);
			}
		}
		return Result;
	}
	bool Includes(const TSet& Other) const
	{
		// An empty Other is included in every set.
		for (const ElementType& Element : Other)
		{
			if (!Contains(KeyFuncs::GetSetKey(Element)))
			{
				return false;
			}
		}
		return true;
	}
	template <class Predicate>
	void Sort(Predicate Less)
	{
		Table.SortElements(Less, false);
	}
	template <class Predicate>
	void StableSort(Predicate Less)
	{
		Table.SortElements(Less, true);
	}
	/** Same elements, in any order. */
	friend bool operator==(const TSet& A, const TSet& B) { return A.Num() == B.Num() && A.Includes(B); }
	friend bool operator!=(const TSet& A, const TSet& B) { return !(A == B); }

	using TRangedIterator = NorvaSet::TSparseIterator<const FTable, const ElementType>;
	// Elements are read-only even for a non-const set, since changing a key in place would break
	// its link to the bucket.
	TRangedIterator begin() const { return TRangedIterator(&Table, 0); }
	TRangedIterator end() const { return TRangedIterator(&Table, Table.SlotCount()); }

	/** The engine's explicit iterator: It.RemoveCurrent() removes the element and moves on safely. */
	template <bool bConst>
	class TBaseIterator
	{
		using SetType = std::conditional_t<bConst, const TSet, TSet>;

	public:
		explicit TBaseIterator(SetType& InSet) : Set(InSet), Index(InSet.Table.FirstIndexFrom(0)) {}
		explicit operator bool() const { return Index < Set.Table.SlotCount(); }
		TBaseIterator& operator++()
		{
			Index = Set.Table.FirstIndexFrom(Index + 1);
			return *this;
		}
		const ElementType& operator*() const { return Set.Table.At(Index); }
		const ElementType* operator->() const { return &Set.Table.At(Index); }
		FSetElementId GetId() const { return FSetElementId::FromInteger(Index); }
		// The iterator stays on the emptied slot, so advance it before dereferencing again: after
		// removing index 1 of A, B, C, ++ moves to 2. Const iterators do not offer this.
		void RemoveCurrent()
			requires(!bConst)
		{
			// Nothing else moves, so ++ still finds the next element.
			Set.Table.RemoveAtIndex(Index);
		}

	private:
		SetType& Set;
		int32 Index;
	};
	using TIterator = TBaseIterator<false>;
	using TConstIterator = TBaseIterator<true>;
	TIterator CreateIterator() { return TIterator(*this); }
	TConstIterator CreateConstIterator() const { return TConstIterator(*this); }

private:
	FTable Table;
};
