/*
 * Exercises the registry, matching, containers and the text form against the single manager that
 * the whole process shares. Three native tags are registered at static start-up and stay for the
 * entire run. Tests that need more names add them and take them out again before they end, because
 * whatever is left behind would be visible to the tests that follow.
 */
#include "GameplayTagContainer.h"
#include "GameplayTagsManager.h"
#include "NativeGameplayTags.h"
#include "Misc/OutputDevice.h"

#include <gtest/gtest.h>

// Registered while the test program starts, as a module's tags are; no tag table exists.
UE_DEFINE_GAMEPLAY_TAG_COMMENT(TestTag_Invert, "Test.Settings.Controls.InvertLookY", "Test: invert the look axis.")
UE_DEFINE_GAMEPLAY_TAG(TestTag_Volume, "Test.Settings.Audio.Volume")
UE_DEFINE_GAMEPLAY_TAG_STATIC(TestTag_Static, "Test.Static")
UE_DECLARE_GAMEPLAY_TAG_EXTERN(TestTag_Invert)

namespace
{
size_t CountErrors(const FRecordingOutputDevice& Device)
{
	size_t Errors = 0;
	for (const auto& Line : Device.GetLines())
	{
		// Only lines of Error verbosity count, so warnings such as the one for an unknown name on
		// import do not.
		Errors += Line.Verbosity == ELogVerbosity::Error ? 1 : 0;
	}
	return Errors;
}
} // namespace

TEST(NativeGameplayTagTest, ValidWithoutConfigAndParentsExist)
{
	const FGameplayTag Invert = TestTag_Invert;
	ASSERT_TRUE(Invert.IsValid());
	EXPECT_EQ(Invert.ToString(), "Test.Settings.Controls.InvertLookY");
	EXPECT_EQ(FGameplayTag(TestTag_Volume).GetTagName(), FName("Test.Settings.Audio.Volume"));
	EXPECT_TRUE(TestTag_Static.GetTag().IsValid());
	EXPECT_EQ(TestTag_Invert.GetDevComment(), "Test: invert the look axis.");
	EXPECT_EQ(UGameplayTagsManager::Get().GetTagDevComment(Invert), "Test: invert the look axis.");

	// Requests by name, in any case, find the native tag and its implicit parents.
	EXPECT_EQ(FGameplayTag::RequestGameplayTag("test.settings.controls.invertlooky"), Invert);
	const FGameplayTag Parent = FGameplayTag::RequestGameplayTag("Test.Settings.Controls");
	ASSERT_TRUE(Parent.IsValid());
	EXPECT_EQ(Invert.RequestDirectParent(), Parent);
	// The parent is registered but was never added by name: its ExplicitCount is 0 and only its
	// TreeCount keeps it alive.
	EXPECT_FALSE(UGameplayTagsManager::Get().IsDictionaryTag("Test.Settings.Controls"));
	EXPECT_TRUE(UGameplayTagsManager::Get().IsDictionaryTag("Test.Settings.Controls.InvertLookY"));

	FGameplayTagContainer Children = UGameplayTagsManager::Get().RequestGameplayTagChildren(FGameplayTag::RequestGameplayTag("Test.Settings"));
	// The list includes "Test.Settings.Audio" and "Test.Settings.Controls", which exist only as
	// parents, and it is in name order.
	EXPECT_EQ(Children.ToStringSimple(), "Test.Settings.Audio, Test.Settings.Audio.Volume, Test.Settings.Controls, Test.Settings.Controls.InvertLookY");
	// Parents come in chain order, from the tag itself up to the root, not alphabetically.
	EXPECT_EQ(Invert.GetGameplayTagParents().ToStringSimple(), "Test.Settings.Controls.InvertLookY, Test.Settings.Controls, Test.Settings, Test");
}

TEST(NativeGameplayTagTest, UnknownTagRequestLogsOnlyWhenAsked)
{
	FRecordingOutputDevice Device;
	FOutputDeviceRedirector::Get()->AddOutputDevice(&Device);
	const FGameplayTag Quiet = FGameplayTag::RequestGameplayTag("Test.Settings.NotATag", false);
	EXPECT_EQ(CountErrors(Device), 0u);
	// The default argument asks for the error. The device keeps its earlier lines, so the count
	// goes from 0 to 1.
	const FGameplayTag Loud = FGameplayTag::RequestGameplayTag("Test.Settings.NotATag");
	EXPECT_EQ(CountErrors(Device), 1u);
	// Device is a local object, so it must be detached before the test returns, or the redirector
	// would be left with a dangling pointer.
	FOutputDeviceRedirector::Get()->RemoveOutputDevice(&Device);

	EXPECT_FALSE(Quiet.IsValid());
	EXPECT_FALSE(Loud.IsValid());
	EXPECT_EQ(Quiet, FGameplayTag::EmptyTag);
	EXPECT_EQ(Quiet.ToString(), "");
	// The none name skips the registry lookup altogether.
	EXPECT_FALSE(FGameplayTag::RequestGameplayTag(NAME_None, false).IsValid());
	// "Test.Sett" is a prefix of a registered name but not a segment of one.
	EXPECT_FALSE(FGameplayTag::IsValidGameplayTagString("Test.Sett"));
	EXPECT_TRUE(FGameplayTag::IsValidGameplayTagString("Test.Settings"));
}

TEST(NativeGameplayTagTest, RegistrationIsCountedAndMalformedNamesRefused)
{
	UGameplayTagsManager& Manager = UGameplayTagsManager::Get();
	{
		FNativeGameplayTag Scoped("Plugin", "Module", "Test.Scoped.Leaf", "", ENativeGameplayTagToken::PRIVATE_USE_MACRO_INSTEAD);
		// A second registration of the same leaf raises its counts to 2. The closing brace
		// destroys Again first, which leaves 1, then Scoped, which brings the leaf and
		// "Test.Scoped" to 0 and erases them.
		FNativeGameplayTag Again("Plugin", "Module", "Test.Scoped.Leaf", "", ENativeGameplayTagToken::PRIVATE_USE_MACRO_INSTEAD);
		EXPECT_EQ(Scoped.GetPluginName(), FName("Plugin"));
		EXPECT_TRUE(Manager.RequestGameplayTag("Test.Scoped", false).IsValid());
	}
	// Both registrations gone: the leaf and its now-childless parent disappear,
	// while "Test" stays for the other native tags.
	EXPECT_FALSE(Manager.RequestGameplayTag("Test.Scoped.Leaf", false).IsValid());
	EXPECT_FALSE(Manager.RequestGameplayTag("Test.Scoped", false).IsValid());
	EXPECT_TRUE(Manager.RequestGameplayTag("Test", false).IsValid());

	FRecordingOutputDevice Device;
	FOutputDeviceRedirector::Get()->AddOutputDevice(&Device);
	for (const char* Bad : {"", ".A", "A.", "A..B", "A B", "A,B", "A\"B"})
	{
		EXPECT_FALSE(Manager.AddNativeGameplayTag(Bad).IsValid()) << Bad;
		EXPECT_FALSE(Manager.GetTagNameProblem(Bad).empty()) << Bad;
	}
	FOutputDeviceRedirector::Get()->RemoveOutputDevice(&Device);
	// This is a lower bound, so extra errors logged meanwhile do not fail the test.
	EXPECT_GE(CountErrors(Device), 6u);
	// A refused name must leave no trace: "A" would exist as a parent had "A..B" got as far as
	// creating nodes.
	EXPECT_FALSE(Manager.RequestGameplayTag("A", false).IsValid());
}

TEST(GameplayTagTest, HierarchyAndExactMatch)
{
	UGameplayTagsManager& Manager = UGameplayTagsManager::Get();
	const FGameplayTag ABC = Manager.AddNativeGameplayTag("Match.B.C");
	// Despite the variable's name, this tag is not under ABC; "Match.BC" is a sibling of "Match.B"
	// whose text merely begins the same way.
	const FGameplayTag ABCD = Manager.AddNativeGameplayTag("Match.BC.D");
	// Neither this name nor "Match" is added by itself, so both requests have to follow the
	// registrations above that bring them in.
	const FGameplayTag AB = FGameplayTag::RequestGameplayTag("Match.B");
	const FGameplayTag A = FGameplayTag::RequestGameplayTag("Match");
	const FGameplayTag Empty;

	struct FCase
	{
		FGameplayTag Tag, Other;
		bool bMatches, bExact;
	} Cases[] = {
		{ABC, AB, true, false},
		{ABC, A, true, false},
		{ABC, ABC, true, true},
		{AB, ABC, false, false}, // a parent does not match its child
		{ABCD, AB, false, false}, // "Match.BC" is not under "Match.B"
		{ABC, Empty, false, false},
		{Empty, Empty, false, false},
	};
	for (const FCase& C : Cases)
	{
		EXPECT_EQ(C.Tag.MatchesTag(C.Other), C.bMatches) << C.Tag.ToString() << " / " << C.Other.ToString();
		EXPECT_EQ(C.Tag.MatchesTagExact(C.Other), C.bExact) << C.Tag.ToString() << " / " << C.Other.ToString();
	}
	// "Match" is shared, then "B" differs from "BC".
	EXPECT_EQ(ABC.MatchesTagDepth(ABCD), 1);
	// "Match" and "B" are shared, then the shorter name runs out.
	EXPECT_EQ(ABC.MatchesTagDepth(AB), 2);
	// Tags that compare equal must hash alike to work as keys, whatever letter case they were
	// requested in.
	EXPECT_EQ(GetTypeHash(ABC), GetTypeHash(FGameplayTag::RequestGameplayTag("match.b.c")));

	Manager.RemoveNativeGameplayTag("Match.B.C");
	// "Match" had a TreeCount of 2; the first removal leaves 1 and this one erases it.
	Manager.RemoveNativeGameplayTag("Match.BC.D");
}

TEST(GameplayTagContainerTest, SetOperations)
{
	UGameplayTagsManager& Manager = UGameplayTagsManager::Get();
	const FGameplayTag X1 = Manager.AddNativeGameplayTag("Cont.X.One");
	const FGameplayTag Y = Manager.AddNativeGameplayTag("Cont.Y");
	const FGameplayTag X = FGameplayTag::RequestGameplayTag("Cont.X");

	FGameplayTagContainer C;
	C.AddTag(X1);
	C.AddTag(X1);
	C.AddTag(FGameplayTag());
	// The repeated tag and the empty one were both ignored.
	EXPECT_EQ(C.Num(), 1);
	// The held "Cont.X.One" lies under "Cont.X", so the loose test succeeds while the exact one
	// fails.
	EXPECT_TRUE(C.HasTag(X));
	EXPECT_FALSE(C.HasTagExact(X));
	EXPECT_TRUE(C.HasTagExact(X1));

	FGameplayTagContainer XY;
	XY.AddTag(X);
	XY.AddTag(Y);
	// C reaches X through "Cont.X.One" but has nothing for Y, so any holds and all does not.
	// Neither X nor Y is held itself, so the exact form of any fails.
	EXPECT_TRUE(C.HasAny(XY));
	EXPECT_FALSE(C.HasAnyExact(XY));
	EXPECT_FALSE(C.HasAll(XY));
	EXPECT_FALSE(C.HasAny(FGameplayTagContainer()));
	EXPECT_TRUE(C.HasAll(FGameplayTagContainer()));
	C.AddTag(Y);
	EXPECT_TRUE(C.HasAll(XY));
	// Y is now held exactly, but X is still matched only through its child.
	EXPECT_FALSE(C.HasAllExact(XY));

	TArray<FGameplayTag> Seen(C.begin(), C.end());
	// Iteration follows the order of insertion.
	EXPECT_EQ(Seen, (TArray<FGameplayTag>{X1, Y}));
	EXPECT_EQ(C.GetByIndex(5), FGameplayTag());
	EXPECT_TRUE(C.RemoveTag(X1));
	EXPECT_FALSE(C.RemoveTag(X1));
	EXPECT_EQ(C, FGameplayTagContainer(Y));

	Manager.RemoveNativeGameplayTag("Cont.X.One");
	Manager.RemoveNativeGameplayTag("Cont.Y");
}

TEST(GameplayTagTest, TextFormThroughReflection)
{
	const FGameplayTag Volume = TestTag_Volume;
	UScriptStruct* Struct = FGameplayTag::StaticStruct();
	ASSERT_NE(Struct, nullptr);
	FString Text;
	// Goes through the struct's reflection data instead of calling ExportTextItem directly, and
	// the expected text is the form that method writes.
	Struct->ExportText(Text, &Volume, nullptr, nullptr, PPF_None, nullptr);
	EXPECT_EQ(Text, "(TagName=\"Test.Settings.Audio.Volume\")");

	struct FCase
	{
		const char* Text;
		FGameplayTag Expected;
	} Cases[] = {
		{"(TagName=\"Test.Settings.Audio.Volume\")", Volume},
		{"( tagname = \"test.settings.audio.volume\" )", Volume},
		{"Test.Settings.Audio.Volume", Volume},
		{"\"Test.Settings.Audio.Volume\"", Volume},
		{"(TagName=\"None\")", FGameplayTag()},
		{"(TagName=\"Test.Not.Registered\")", FGameplayTag()}, // never a tag the registry does not know
	};
	for (const FCase& C : Cases)
	{
		// Starts from a different valid tag, so the cases that expect an empty tag prove that
		// import cleared the old value and did not just leave it alone.
		FGameplayTag Imported = TestTag_Invert;
		// A non-null result is expected even for the unregistered name, since import accepts it
		// and leaves the tag empty.
		EXPECT_NE(Struct->ImportText(C.Text, &Imported, nullptr, PPF_None, nullptr, "FGameplayTag"), nullptr) << C.Text;
		EXPECT_EQ(Imported, C.Expected) << C.Text;
	}

	FGameplayTagContainer Container;
	Container.AddTag(TestTag_Volume);
	Container.AddTag(TestTag_Invert);
	FString ContainerText;
	FGameplayTagContainer::StaticStruct()->ExportText(ContainerText, &Container, nullptr, nullptr, PPF_None, nullptr);
	// Each element appears in the tag's own text form, in the order in which the tags were added.
	EXPECT_EQ(ContainerText, "(GameplayTags=((TagName=\"Test.Settings.Audio.Volume\"),(TagName=\"Test.Settings.Controls.InvertLookY\")))");
	FGameplayTagContainer Back;
	EXPECT_NE(FGameplayTagContainer::StaticStruct()->ImportText(ContainerText.c_str(), &Back, nullptr, PPF_None, nullptr, "FGameplayTagContainer"), nullptr);
	// This comparison ignores order, so the round trip is checked for its set of tags only.
	EXPECT_EQ(Back, Container);
}
