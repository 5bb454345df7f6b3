/*
 * Holds two values that compare member by member and convert from pairs of other types, with
 * MakeTuple and a deduction guide sparing callers the type arguments.
 */
#pragma once
// TPair with the engine's member names, Key and Value.

#include <type_traits>
#include <utility>

template <class KeyType, class ValueType>
struct TPair
{
	KeyType Key{};
	ValueType Value{};

	TPair() = default;
	TPair(const KeyType& InKey, const ValueType& InValue) : Key(InKey), Value(InValue) {}
	// Moves rvalues in and copies lvalues; the constraint drops this overload when either argument
	// cannot build its member.
	template <class K, class V>
		requires(std::is_constructible_v<KeyType, K&&> && std::is_constructible_v<ValueType, V&&>)
	TPair(K&& InKey, V&& InValue) : Key(std::forward<K>(InKey)), Value(std::forward<V>(InValue))
	{
	}
	template <class K, class V>
		requires(std::is_constructible_v<KeyType, const K&> && std::is_constructible_v<ValueType, const V&>)
	TPair(const TPair<K, V>& Other) : Key(Other.Key), Value(Other.Value)
	{
	}

	friend bool operator==(const TPair& A, const TPair& B) { return A.Key == B.Key && A.Value == B.Value; }
	friend bool operator!=(const TPair& A, const TPair& B) { return !(A == B); }
	/** By Key, then by Value. */
	friend bool operator<(const TPair& A, const TPair& B) { return A.Key < B.Key || (!(B.Key < A.Key) && A.Value < B.Value); }
};

template <class K, class V>
TPair(K, V) -> TPair<K, V>;

// Decay stores plain values, never references: MakeTuple("a", N) with an int N gives a TPair<const
// char*, int>.
template <class K, class V>
TPair<std::decay_t<K>, std::decay_t<V>> MakeTuple(K&& Key, V&& Value)
{
	return TPair<std::decay_t<K>, std::decay_t<V>>(std::forward<K>(Key), std::forward<V>(Value));
}
