// The value types keep the engine's documented behaviour: these cases are the
// ones plug-in code leans on when it is read as engine code.

#include "Algo/Sort.h"
#include "Containers/Aliases.h"
#include "UObject/NameTypes.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Lists the keys in the order in which the map iterates, so that the tests can check the order
// itself and not only the content.
TArray<FString> KeysOf(const TMap<FString, int32>& Map)
{
	TArray<FString> Keys;
	for (const auto& Pair : Map)
	{
		Keys.Add(Pair.Key);
	}
	return Keys;
}
} // namespace

TEST(ContainersTest, ArrayAddFindRemove)
{
	TArray<int32> Values = {5, 1, 5, 3};
	EXPECT_EQ(Values.Num(), 4);
	// Four elements occupy indices 0 to 3, so the new one lands at 4.
	EXPECT_EQ(Values.Add(7), 4) << "Add returns the new index";
	EXPECT_EQ(Values.AddUnique(1), 1) << "an equal element's index";
	EXPECT_EQ(Values.Find(5), 0);
	EXPECT_EQ(Values.FindLast(5), 2);
	EXPECT_EQ(Values.Find(42), INDEX_NONE);
	EXPECT_EQ(Values.IndexOfByPredicate([](int32 V) { return V > 4; }), 0);
	EXPECT_EQ(Values.FindByPredicate([](int32 V) { return V > 100; }), nullptr);

	// The array is {5, 1, 5, 3, 7} here; both fives go and the rest keep their order.
	EXPECT_EQ(Values.Remove(5), 2) << "Remove takes every equal element";
	EXPECT_EQ(Values, (TArray<int32>{1, 3, 7}));
	Values.Insert(9, 1);
	EXPECT_EQ(Values, (TArray<int32>{1, 9, 3, 7}));
	Values.RemoveAt(1);
	EXPECT_EQ(Values, (TArray<int32>{1, 3, 7})) << "RemoveAt shifts what follows";
	// The last element, 7, moves into index 0, so {1, 3, 7} becomes {7, 3}. It saves the shifting
	// at the price of the order.
	Values.RemoveAtSwap(0);
	EXPECT_EQ(Values, (TArray<int32>{7, 3})) << "RemoveAtSwap fills the hole from the end";
	EXPECT_EQ(Values.RemoveAll([](int32 V) { return V == 3; }), 1);
	EXPECT_EQ(Values.Last(), 7);
	// Only the 7 at index 0 is left.
	EXPECT_FALSE(Values.IsValidIndex(1));
	Values.Empty();
	EXPECT_TRUE(Values.IsEmpty());
}

// For an array of pointers the sort hands the comparison the objects, not the addresses, so the
// elements must not be null.
TEST(ContainersTest, ArraySortOfPointersComparesWhatTheyPointAt)
{
	int32 A = 3;
	int32 B = 1;
	int32 C = 2;
	TArray<int32*> Pointers = {&A, &B, &C};
	Pointers.Sort();
	EXPECT_EQ(*Pointers[0], 1);
	EXPECT_EQ(*Pointers[2], 3);
	// The predicate takes references to int32 although the array holds pointers; "greater" puts 3
	// first.
	Pointers.StableSort([](const int32& X, const int32& Y) { return X > Y; });
	EXPECT_EQ(*Pointers[0], 3);

	TArray<FString> Words = {"b", "C", "a"};
	// A comparison by character code would put "C" ahead of "a"; ignoring case gives a, b, C.
	Algo::Sort(Words, [](const FString& X, const FString& Y) { return X.Compare(Y, ESearchCase::IgnoreCase) < 0; });
	EXPECT_EQ(Words, (TArray<FString>{"a", "b", "C"}));
}

// Iteration follows the slots of the map: new keys go to the end unless a removal has left a hole.
TEST(ContainersTest, MapIteratesInInsertionOrderAndRefillsHoles)
{
	TMap<FString, int32> Map;
	Map.Add("one", 1);
	Map.Add("two", 2);
	Map.Add("three", 3);
	EXPECT_EQ(KeysOf(Map), (TArray<FString>{"one", "two", "three"}));

	Map.Add("two", 22);
	EXPECT_EQ(KeysOf(Map), (TArray<FString>{"one", "two", "three"})) << "replacing a value keeps its place";
	EXPECT_EQ(Map.FindRef("two"), 22);

	EXPECT_EQ(Map.Remove("one"), 1);
	EXPECT_EQ(Map.Remove("one"), 0);
	// Removing "one" freed the first slot, so "four" shows up ahead of "two".
	Map.Add("four", 4);
	EXPECT_EQ(KeysOf(Map), (TArray<FString>{"four", "two", "three"})) << "the freed hole is filled first";
	// "four" has already filled the only hole, so the next key can only go to the end.
	Map.Compact();
	Map.Add("five", 5);
	EXPECT_EQ(KeysOf(Map).Last(), "five");
}

TEST(ContainersTest, MapLookups)
{
	TMap<FName, FString> Map;
	EXPECT_EQ(Map.Find("Missing"), nullptr) << "Find on a missing key is null, nothing is added";
	// Checked right after Find, which must not have added the key it looked for.
	EXPECT_EQ(Map.Num(), 0);
	EXPECT_EQ(Map.FindRef("Missing"), FString());
	// Adds an empty value for the missing key and returns a reference to it, which the assignment
	// fills.
	Map.FindOrAdd("Volume") = "0.5";
	EXPECT_TRUE(Map.Contains("volume")) << "names ignore case";
	ASSERT_NE(Map.Find("Volume"), nullptr);
	EXPECT_EQ(*Map.Find("Volume"), "0.5");
	FString Removed;
	EXPECT_TRUE(Map.RemoveAndCopyValue("Volume", Removed));
	EXPECT_EQ(Removed, "0.5");
	EXPECT_TRUE(Map.IsEmpty());

	TMap<int32, int32> Numbers = {{1, 10}, {2, 20}, {3, 30}};
	for (auto It = Numbers.CreateIterator(); It; ++It)
	{
		if (It.Key() != 2)
		{
			// Removes through the iterator, which stays usable, so the loop goes on as usual. Keys
			// 1 and 3 go and 2 stays.
			It.RemoveCurrent();
		}
	}
	EXPECT_EQ(Numbers.Num(), 1);
	EXPECT_EQ(Numbers.FindRef(2), 20);
	EXPECT_TRUE((TMap<int32, int32>{{1, 1}, {2, 2}}) == (TMap<int32, int32>{{2, 2}, {1, 1}})) << "maps compare in any order";
}

TEST(ContainersTest, MapWithIgnoreCaseKeys)
{
	// The key functions decide what counts as equal, so the second Add replaces the value of the
	// first instead of adding a key.
	TMap<FString, int32, FDefaultSetAllocator, TIgnoreCaseStringMapKeyFuncs<FString, int32>> Map;
	Map.Add("Shared", 1);
	Map.Add("SHARED", 2);
	EXPECT_EQ(Map.Num(), 1);
	EXPECT_EQ(Map.FindRef("shared"), 2);
}

TEST(ContainersTest, SetAddReportsWhatWasThere)
{
	TSet<int32> Set;
	// Starts as true so that the first Add has to write false for the check to pass.
	bool bAlreadyThere = true;
	Set.Add(4, &bAlreadyThere);
	EXPECT_FALSE(bAlreadyThere);
	Set.Add(4, &bAlreadyThere);
	EXPECT_TRUE(bAlreadyThere);
	// 4 is in the set already and keeps its place; 1 and 9 follow in the order given.
	Set.Append(TArray<int32>{1, 4, 9});
	EXPECT_EQ(Set.Array(), (TArray<int32>{4, 1, 9}));
	EXPECT_EQ(Set.Remove(1), 1);
	EXPECT_TRUE(Set.Includes(TSet<int32>{9}));
	// The set is {4, 9} after the removal, so only 9 is shared with {9, 10}.
	EXPECT_EQ(Set.Intersect(TSet<int32>{9, 10}).Num(), 1);
}

TEST(ContainersTest, StringSearchAndParts)
{
	// The dots are at indices 5 and 14, "Settings" starts at 6 and "Audio" at 15; the expected
	// positions below follow from that.
	const FString Text = "Norva.Settings.Audio";
	struct FCase
	{
		const char* Name;
		int32 Actual;
		int32 Expected;
	};
	// A backward search from position 14 leaves out the dot at 14 itself and finds the one at 5.
	// Searching for empty text finds nothing, where std::string::find would return 0.
	const FCase Cases[] = {
		{"Len counts bytes", Text.Len(), 20},
		{"Find ignores case by default", Text.Find("settings"), 6},
		{"Find with case", Text.Find("settings", ESearchCase::CaseSensitive), INDEX_NONE},
		{"Find from the end", Text.Find(".", ESearchCase::IgnoreCase, ESearchDir::FromEnd), 14},
		{"Find before a position", Text.Find(".", ESearchCase::IgnoreCase, ESearchDir::FromEnd, 14), 5},
		{"Find of nothing", Text.Find(""), INDEX_NONE},
		{"Compare ignoring case", Text.Compare("NORVA.SETTINGS.AUDIO", ESearchCase::IgnoreCase), 0},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Actual, Case.Expected) << Case.Name;
	}
	EXPECT_TRUE(Text.StartsWith("norva."));
	EXPECT_FALSE(Text.StartsWith("norva.", ESearchCase::CaseSensitive));
	EXPECT_TRUE(Text.Equals("norva.settings.audio", ESearchCase::IgnoreCase));
	EXPECT_FALSE(Text.Equals("norva.settings.audio"));
	EXPECT_EQ(Text.Mid(15), "Audio");
	EXPECT_EQ(Text.Mid(18, 100), "io") << "Mid past the end stops at the end";
	EXPECT_EQ(Text.Mid(40), "");
	// A negative count is taken as nothing to copy.
	EXPECT_EQ(Text.Left(-3), "");
	EXPECT_EQ(Text.Right(5), "Audio");
	// Drops the last six characters, ".Audio".
	EXPECT_EQ(Text.LeftChop(6), "Norva.Settings");
	FString Left;
	FString Right;
	// Splits at the last dot; a search from the start would give "Norva" and "Settings.Audio".
	EXPECT_TRUE(Text.Split(".", &Left, &Right, ESearchCase::CaseSensitive, ESearchDir::FromEnd));
	EXPECT_EQ(Left, "Norva.Settings");
	EXPECT_EQ(Right, "Audio");
	EXPECT_EQ(FString("  a b  ").TrimStartAndEnd(), "a b");
	EXPECT_EQ(FString("Value").ToUpper(), "VALUE");
	EXPECT_EQ(FString("a-B-a").Replace("a", "x"), "x-B-x");
	EXPECT_EQ(FString("a-B-a").Replace("b", "x", ESearchCase::CaseSensitive), "a-B-a");
}

TEST(ContainersTest, StringFormatAndSplit)
{
	const FString Name = "Volume";
	// Printf takes C strings for %s, hence the * on the FString.
	EXPECT_EQ(FString::Printf("%s=%d", *Name, 3), "Volume=3");
	EXPECT_EQ(FString::Printf("%s", *FString::ChrN(600, 'x')).Len(), 600) << "longer than any fixed buffer";
	EXPECT_EQ(FString::FromInt(-12), "-12");
	// LexToString writes six decimals, while SanitizeFloat drops the zeros that carry nothing.
	EXPECT_EQ(LexToString(60.0f), "60.000000");
	EXPECT_EQ(FString::SanitizeFloat(0.1), "0.1");

	TArray<FString> Parts;
	EXPECT_EQ(FString("a,,b,").ParseIntoArray(Parts, ",", true), 2);
	EXPECT_EQ(Parts, (TArray<FString>{"a", "b"})) << "empty parts culled";
	// The array still holds two parts from the call before; the result replaces them. The trailing
	// comma yields a last empty part, which makes four.
	EXPECT_EQ(FString("a,,b,").ParseIntoArray(Parts, ",", false), 4);
	EXPECT_EQ(Parts, (TArray<FString>{"a", "", "b", ""})) << "empty parts kept";
	EXPECT_EQ(FString::Join(Parts, "|"), "a||b|");
	EXPECT_EQ(FString("x") + "y" + FString("z") + 'w', "xyzw");
}

TEST(ContainersTest, TextToNumbers)
{
	// Leading spaces are skipped and reading stops at the first character that does not fit; text
	// without a number gives 0.
	EXPECT_EQ(FCString::Atoi("  42abc"), 42);
	EXPECT_EQ(FCString::Atoi("abc"), 0);
	// The exponent is read before the stray "x" ends the number: 1.5 times 100 is 150.
	EXPECT_FLOAT_EQ(FCString::Atof("1.5e2x"), 150.0f);
	EXPECT_EQ(FCString::Atod("1e400"), std::numeric_limits<double>::infinity());
	EXPECT_EQ(FCString::Atod("1e-400"), 0.0);
	int32 Parsed = 7;
	// Unlike Atoi, this needs the whole text to be a number, so "12abc" fails.
	EXPECT_FALSE(LexTryParseString(Parsed, "12abc"));
	EXPECT_EQ(Parsed, 7) << "a failed parse leaves the value";
	EXPECT_TRUE(LexTryParseString(Parsed, "-12"));
	EXPECT_EQ(Parsed, -12);
	EXPECT_TRUE(FString("On").ToBool());
	EXPECT_FALSE(FString("0").ToBool());
}

TEST(ContainersTest, OptionalAndPointers)
{
	TOptional<int32> Empty;
	EXPECT_FALSE(Empty.IsSet());
	EXPECT_EQ(Empty.Get(5), 5);
	TOptional<int32> Set = 3;
	EXPECT_EQ(Set.GetValue(), 3);
	EXPECT_TRUE(Set == TOptional<int32>(3));
	EXPECT_FALSE(Empty == Set);
	Set.Reset();
	EXPECT_FALSE(Set.IsSet());

	TSharedRef<FString> Shared = MakeShared<FString>("kept");
	TWeakPtr<FString> Weak = Shared;
	TSharedPtr<FString> Pinned = Weak.Pin();
	ASSERT_TRUE(Pinned.IsValid());
	EXPECT_EQ(*Pinned, "kept");
	// Shared and Pinned each count; the weak pointer does not.
	EXPECT_EQ(Shared.GetSharedReferenceCount(), 2);
	// Pinned has to let go first, or it would keep "kept" alive and Weak valid after Shared moves
	// to another object.
	Pinned.Reset();
	Shared = MakeShared<FString>("other");
	EXPECT_FALSE(Weak.IsValid()) << "the weak pointer goes empty with its object";

	TUniquePtr<int32> Unique = MakeUnique<int32>(4);
	EXPECT_TRUE(Unique.IsValid());
	Unique.Reset();
	EXPECT_EQ(Unique.Get(), nullptr);
}
