/*
 * Checks the rules that FName and the delegate templates keep. Names are built from text and
 * compared by equality, hash, number, order and display form. The first spelling of a name is
 * shared with objects built later, so a test that compares exact text depends on spellings used
 * earlier in the process. The delegate tests let listeners write into locals, and those records
 * show who ran and in what order.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

TEST(FNameTest, KeepsFirstSpellingAndComparesIgnoringCase)
{
	const FName First("GamepadFaceButton");
	const FName Second("gamepadfacebutton");
	EXPECT_EQ(First, Second);
	EXPECT_EQ(GetTypeHash(First), GetTypeHash(Second));
	EXPECT_EQ(Second.ToString(), "GamepadFaceButton");
	EXPECT_TRUE(FName("none").IsNone());
	EXPECT_TRUE(FName("").IsNone());
	EXPECT_EQ(NAME_None.ToString(), "None");
}

TEST(FNameTest, NumberSuffix)
{
	struct FCase
	{
		const char* Text;
		const char* Plain;
		// One more than the suffix, which leaves 0 to mean no suffix: "Button_0" gives 1.
		// "Button_02" stays whole, because a plain number 2 could not print the leading zero back.
		int32 Number;
	} Cases[] = {
		{"Button_2", "Button", 3}, {"Button_0", "Button", 1}, {"Button_02", "Button_02", 0},
		{"Button_", "Button_", 0}, {"_5", "_5", 0}, {"A_B", "A_B", 0},
	};
	for (const FCase& C : Cases)
	{
		const FName Name(C.Text);
		EXPECT_EQ(Name.GetPlainNameString(), C.Plain) << C.Text;
		EXPECT_EQ(Name.GetNumber(), C.Number) << C.Text;
		EXPECT_EQ(Name.ToString(), C.Text);
	}
	EXPECT_NE(FName("Button_1"), FName("Button_2"));
	// The constructor takes the stored number, so 3 stands for the text suffix _2.
	EXPECT_EQ(FName("Button", 3), FName("button_2"));
}

TEST(FNameTest, OrdersAsTextIgnoringCaseThenNumber)
{
	EXPECT_TRUE(FName("apple") < FName("Banana"));
	EXPECT_TRUE(FName("Banana") < FName("cherry"));
	EXPECT_TRUE(FName("Item_1") < FName("Item_2"));
	EXPECT_FALSE(FName("x") < FName("X"));
}

TEST(MulticastDelegateTest, MostRecentListenerFirstAndReentrantChanges)
{
	TMulticastDelegate<void(int32)> Event;
	std::vector<std::string> Calls;
	FDelegateHandle Second;
	Event.AddLambda([&](int32 V) { Calls.push_back("first " + std::to_string(V)); });
	Second = Event.AddLambda([&](int32 V) {
		Calls.push_back("second " + std::to_string(V));
		// Added during the broadcast: waits for the next one.
		Event.AddLambda([&](int32) { Calls.push_back("late"); });
	});
	FDelegateHandle Third = Event.AddLambda([&](int32) {
		Calls.push_back("third");
		Event.Remove(Second); // removed before its turn: not called
	});
	// The newest listener runs first and removes the second one, so only the oldest is left to
	// follow it.
	Event.Broadcast(7);
	EXPECT_EQ(Calls, (std::vector<std::string>{"third", "first 7"}));
	Calls.clear();
	Event.Remove(Third);
	Event.Broadcast(1);
	EXPECT_EQ(Calls, (std::vector<std::string>{"first 1"}));
}

TEST(MulticastDelegateTest, DeadSharedListenerSkippedAndDropped)
{
	struct FListener
	{
		int32 Count = 0;
		void OnEvent() { ++Count; }
	};
	TMulticastDelegate<void()> Event;
	auto Alive = std::make_shared<FListener>();
	auto Doomed = std::make_shared<FListener>();
	Event.AddSP(Alive, &FListener::OnEvent);
	Event.AddSP(Doomed, &FListener::OnEvent);
	// The event does not keep its listener alive, so this reset destroys it.
	Doomed.reset();
	Event.Broadcast();
	EXPECT_EQ(Alive->Count, 1);
	EXPECT_TRUE(Event.IsBound());
	Alive.reset();
	Event.Broadcast();
	// With both listeners gone, the broadcast leaves the event unbound.
	EXPECT_FALSE(Event.IsBound());
}

TEST(DelegateTest, RawBindingAndExecuteIfBound)
{
	struct FCounter
	{
		int32 Value = 0;
		void Add(int32 N) { Value += N; }
	} Counter;
	TDelegate<void(int32)> D;
	EXPECT_FALSE(D.ExecuteIfBound(1));
	D.BindRaw(&Counter, &FCounter::Add);
	EXPECT_TRUE(D.ExecuteIfBound(4));
	EXPECT_EQ(Counter.Value, 4);
	TDelegate<int32(int32)> Twice = TDelegate<int32(int32)>::CreateLambda([](int32 V) { return V * 2; });
	EXPECT_EQ(Twice.Execute(21), 42);
}

TEST(FNameTest, DisplayStringSplitsWordsAsTheEditorShowsThem)
{
	const struct
	{
		const char* Name;
		// Lets a leading b be dropped, but only before a capital: "bDone" becomes "Done", while
		// "bx" becomes "Bx".
		bool bIsBool;
		const char* Expected;
	} Cases[] = {
		{"OnSettingChanged", false, "On Setting Changed"},
		{"bDone", true, "Done"},
		{"bDone", false, "B Done"},
		{"b", true, "B"},
		{"bx", true, "Bx"},
		{"HTTPServer", false, "HTTP Server"},
		{"Volume2D", false, "Volume 2D"},
		{"player_index", false, "Player Index"},
		{"X", false, "X"},
		{"", false, ""},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(FName::NameToDisplayString(Case.Name, Case.bIsBool), Case.Expected) << Case.Name;
	}
}
