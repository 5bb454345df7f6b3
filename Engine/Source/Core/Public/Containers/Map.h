#pragma once
// TMap with the engine's API: a TSet of TPair<Key, Value> keyed by Key, so it
// iterates as the engine's maps do (insertion order until a removal; a new
// pair fills the hole freed last). Find returns a pointer (null when the key
// is missing); there is no operator[]: FindOrAdd adds, FindChecked insists.

#include "CoreTypes.h"
#include "Containers/Set.h"
#include "Misc/AssertionMacros.h"
#include "Templates/Pair.h"

template <class KeyType, class ValueType, bool bInAllowDuplicateKeys = false>
struct TDefaultMapKeyFuncs
{
	using KeyInitType = const KeyType&;
	using ElementInitType = const TPair<KeyType, ValueType>&;
	static constexpr bool bAllowDuplicateKeys = bInAllowDuplicateKeys;
	static const KeyType& GetSetKey(const TPair<KeyType, ValueType>& Element) { return Element.Key; }
	static bool Matches(const KeyType& A, const KeyType& B) { return A == B; }
	static uint32 GetKeyHash(const KeyType& Key) { return NorvaSet::HashOf(Key); }
};
template <class KeyType, class ValueType, bool bInAllowDuplicateKeys = false>
using TDefaultMapHashableKeyFuncs = TDefaultMapKeyFuncs<KeyType, ValueType, bInAllowDuplicateKeys>;

/** Map key functions for string keys that ignore the case of ASCII letters. */
template <class StringType, class ValueType>
struct TIgnoreCaseStringMapKeyFuncs : TDefaultMapKeyFuncs<StringType, ValueType>
{
	static bool Matches(const StringType& A, const StringType& B) { return StringUtils::EqualsIgnoreCase(A, B); }
	static uint32 GetKeyHash(const StringType& Key) { return uint32(StringUtils::HashIgnoreCase(Key)); }
};

template <class InKeyType, class InValueType, class SetAllocator = FDefaultSetAllocator,
	class KeyFuncs = TDefaultMapHashableKeyFuncs<InKeyType, InValueType>>
class TMap
{
	using PairType = TPair<InKeyType, InValueType>;

	/** The set's view of the key functions: elements are pairs, keys their Key. */
	struct FSetKeyFuncs
	{
		using KeyType = InKeyType;
		static const KeyType& GetSetKey(const PairType& Element) { return KeyFuncs::GetSetKey(Element); }
		static bool Matches(const KeyType& A, const KeyType& B) { return KeyFuncs::Matches(A, B); }
		static uint32 GetKeyHash(const KeyType& Key) { return KeyFuncs::GetKeyHash(Key); }
	};
	using FTable = NorvaSet::TSparseHashTable<PairType, FSetKeyFuncs>;

public:
	using KeyType = InKeyType;
	using ValueType = InValueType;
	using ElementType = PairType;

	TMap() = default;
	TMap(std::initializer_list<PairType> List)
	{
		for (const PairType& Pair : List)
		{
			Add(Pair.Key, Pair.Value);
		}
	}

	int32 Num() const { return Table.Num(); }
	bool IsEmpty() const { return Table.Num() == 0; }
	void Empty(int32 ExpectedNumElements = 0) { Table.Empty(ExpectedNumElements); }
	void Reset() { Table.Reset(); }
	void Reserve(int32 Number) { Table.Reserve(Number); }
	void Compact() { Table.Compact(); }
	void Shrink() {}

	/** Sets Key's value (adding the pair when the key is new); returns the stored value. */
	ValueType& Add(const KeyType& Key, const ValueType& Value) { return Emplace(Key, Value); }
	ValueType& Add(const KeyType& Key, ValueType&& Value) { return Emplace(Key, std::move(Value)); }
	ValueType& Add(KeyType&& Key, const ValueType& Value) { return Emplace(std::move(Key), Value); }
	ValueType& Add(KeyType&& Key, ValueType&& Value) { return Emplace(std::move(Key), std::move(Value)); }
	/** Adds Key with a default value, or resets an existing key's value to the default. */
	ValueType& Add(const KeyType& Key) { return Emplace(Key); }
	ValueType& Add(KeyType&& Key) { return Emplace(std::move(Key)); }
	ValueType& Add(const PairType& Pair) { return Emplace(Pair.Key, Pair.Value); }
	template <class KeyArg, class... ValueArgs>
	ValueType& Emplace(KeyArg&& Key, ValueArgs&&... Value)
	{
		const int32 Existing = Table.FindIndex(Key);
		if (Existing != INDEX_NONE)
		{
			ValueType& Stored = Table.At(Existing).Value;
			Stored = ValueType(std::forward<ValueArgs>(Value)...);
			return Stored;
		}
		KeyType StoredKey(std::forward<KeyArg>(Key));
		const uint32 Hash = KeyFuncs::GetKeyHash(StoredKey);
		const int32 Index = Table.EmplaceNew(Hash, std::move(StoredKey), ValueType(std::forward<ValueArgs>(Value)...));
		return Table.At(Index).Value;
	}
	template <class OtherAllocator, class OtherKeyFuncs>
	void Append(const TMap<KeyType, ValueType, OtherAllocator, OtherKeyFuncs>& Other)
	{
		for (const PairType& Pair : Other)
		{
			Add(Pair.Key, Pair.Value);
		}
	}

	bool Contains(const KeyType& Key) const { return Table.FindIndex(Key) != INDEX_NONE; }
	ValueType* Find(const KeyType& Key)
	{
		const int32 Index = Table.FindIndex(Key);
		return Index == INDEX_NONE ? nullptr : &Table.At(Index).Value;
	}
	const ValueType* Find(const KeyType& Key) const
	{
		const int32 Index = Table.FindIndex(Key);
		return Index == INDEX_NONE ? nullptr : &Table.At(Index).Value;
	}
	/** A copy of Key's value, or a default value when the key is missing. */
	ValueType FindRef(const KeyType& Key) const
	{
		const ValueType* Value = Find(Key);
		return Value ? *Value : ValueType();
	}
	ValueType FindRef(const KeyType& Key, const ValueType& Default) const
	{
		const ValueType* Value = Find(Key);
		return Value ? *Value : Default;
	}
	ValueType& FindOrAdd(const KeyType& Key)
	{
		ValueType* Value = Find(Key);
		return Value ? *Value : Emplace(Key);
	}
	ValueType& FindOrAdd(KeyType&& Key)
	{
		ValueType* Value = Find(Key);
		return Value ? *Value : Emplace(std::move(Key));
	}
	ValueType& FindOrAdd(const KeyType& Key, const ValueType& Default)
	{
		ValueType* Value = Find(Key);
		return Value ? *Value : Emplace(Key, Default);
	}
	/** The key must be there: a missing key stops the program, as the engine's check does. */
	ValueType& FindChecked(const KeyType& Key)
	{
		ValueType* Value = Find(Key);
		check(Value != nullptr);
		return *Value;
	}
	const ValueType& FindChecked(const KeyType& Key) const
	{
		const ValueType* Value = Find(Key);
		check(Value != nullptr);
		return *Value;
	}
	/** The first key whose value equals Value, or null. */
	const KeyType* FindKey(const ValueType& Value) const
	{
		for (const PairType& Pair : *this)
		{
			if (Pair.Value == Value)
			{
				return &Pair.Key;
			}
		}
		return nullptr;
	}

	/** Returns the number removed (0 or 1). */
	int32 Remove(const KeyType& Key)
	{
		const int32 Index = Table.FindIndex(Key);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		Table.RemoveAtIndex(Index);
		return 1;
	}
	bool RemoveAndCopyValue(const KeyType& Key, ValueType& OutRemovedValue)
	{
		const int32 Index = Table.FindIndex(Key);
		if (Index == INDEX_NONE)
		{
			return false;
		}
		OutRemovedValue = std::move(Table.At(Index).Value);
		Table.RemoveAtIndex(Index);
		return true;
	}
	ValueType FindAndRemoveChecked(const KeyType& Key)
	{
		const int32 Index = Table.FindIndex(Key);
		check(Index != INDEX_NONE);
		ValueType Result = std::move(Table.At(Index).Value);
		Table.RemoveAtIndex(Index);
		return Result;
	}

	/** Fills OutKeys (reset first) in iteration order; returns their number. */
	template <class OtherAllocator>
	int32 GetKeys(TArray<KeyType, OtherAllocator>& OutKeys) const
	{
		OutKeys.Reset(Num());
		for (const PairType& Pair : *this)
		{
			OutKeys.Add(Pair.Key);
		}
		return OutKeys.Num();
	}
	template <class OtherAllocator>
	int32 GetKeys(TSet<KeyType, DefaultKeyFuncs<KeyType>, OtherAllocator>& OutKeys) const
	{
		OutKeys.Reset();
		for (const PairType& Pair : *this)
		{
			OutKeys.Add(Pair.Key);
		}
		return OutKeys.Num();
	}
	template <class OtherAllocator>
	void GenerateKeyArray(TArray<KeyType, OtherAllocator>& OutArray) const
	{
		GetKeys(OutArray);
	}
	template <class OtherAllocator>
	void GenerateValueArray(TArray<ValueType, OtherAllocator>& OutArray) const
	{
		OutArray.Reset(Num());
		for (const PairType& Pair : *this)
		{
			OutArray.Add(Pair.Value);
		}
	}

	template <class Predicate>
	void KeySort(Predicate Less)
	{
		Table.SortElements([&Less](const PairType& A, const PairType& B) { return Less(A.Key, B.Key); }, false);
	}
	template <class Predicate>
	void KeyStableSort(Predicate Less)
	{
		Table.SortElements([&Less](const PairType& A, const PairType& B) { return Less(A.Key, B.Key); }, true);
	}
	template <class Predicate>
	void ValueSort(Predicate Less)
	{
		Table.SortElements([&Less](const PairType& A, const PairType& B) { return Less(A.Value, B.Value); }, false);
	}
	template <class Predicate>
	void ValueStableSort(Predicate Less)
	{
		Table.SortElements([&Less](const PairType& A, const PairType& B) { return Less(A.Value, B.Value); }, true);
	}

	/** Same keys with equal values, in any order. */
	bool OrderIndependentCompareEqual(const TMap& Other) const
	{
		if (Num() != Other.Num())
		{
			return false;
		}
		for (const PairType& Pair : *this)
		{
			const ValueType* OtherValue = Other.Find(Pair.Key);
			if (!OtherValue || !(*OtherValue == Pair.Value))
			{
				return false;
			}
		}
		return true;
	}
	friend bool operator==(const TMap& A, const TMap& B) { return A.OrderIndependentCompareEqual(B); }
	friend bool operator!=(const TMap& A, const TMap& B) { return !A.OrderIndependentCompareEqual(B); }

	// Range-for gives the pairs; values may be changed in place, keys not.
	using TRangedIterator = NorvaSet::TSparseIterator<FTable, PairType>;
	using TRangedConstIterator = NorvaSet::TSparseIterator<const FTable, const PairType>;
	TRangedIterator begin() { return TRangedIterator(&Table, 0); }
	TRangedIterator end() { return TRangedIterator(&Table, Table.SlotCount()); }
	TRangedConstIterator begin() const { return TRangedConstIterator(&Table, 0); }
	TRangedConstIterator end() const { return TRangedConstIterator(&Table, Table.SlotCount()); }

	/** The engine's explicit iterator: It.Key(), It.Value(), It.RemoveCurrent() (safe, then ++It). */
	template <bool bConst>
	class TBaseIterator
	{
		using MapType = std::conditional_t<bConst, const TMap, TMap>;
		using ItPairType = std::conditional_t<bConst, const PairType, PairType>;
		using ItValueType = std::conditional_t<bConst, const ValueType, ValueType>;

	public:
		explicit TBaseIterator(MapType& InMap) : Map(InMap), Index(InMap.Table.FirstIndexFrom(0)) {}
		explicit operator bool() const { return Index < Map.Table.SlotCount(); }
		TBaseIterator& operator++()
		{
			Index = Map.Table.FirstIndexFrom(Index + 1);
			return *this;
		}
		ItPairType& operator*() const { return Map.Table.At(Index); }
		ItPairType* operator->() const { return &Map.Table.At(Index); }
		const KeyType& Key() const { return Map.Table.At(Index).Key; }
		ItValueType& Value() const { return Map.Table.At(Index).Value; }
		void RemoveCurrent()
			requires(!bConst)
		{
			// Nothing else moves, so ++ still finds the next pair.
			Map.Table.RemoveAtIndex(Index);
		}

	private:
		MapType& Map;
		int32 Index;
	};
	using TIterator = TBaseIterator<false>;
	using TConstIterator = TBaseIterator<true>;
	TIterator CreateIterator() { return TIterator(*this); }
	TConstIterator CreateConstIterator() const { return TConstIterator(*this); }

private:
	FTable Table;
};
