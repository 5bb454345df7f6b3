/*
 * Follows a setup problem from the report to the listeners, the two logs and the screen.
 * ReportSetupProblem returns true when it delivers the problem at once, and false for a repeat or
 * for a call from another thread, which waits for the next frame. The hub remembers what it
 * delivered for the whole process, while a capture keeps a set of its own. The fixture therefore
 * gives each test new texts, records deliveries through a listener, and removes listener and
 * objects afterwards. Texts must be built inside a test body, after SetUp has raised the run
 * number.
 */
#include "NorvaSettingsCoreSetupProblem.h"

#include "Engine/Engine.h"
#include "HAL/IConsoleManager.h"
#include "Logging/MessageLog.h"
#include "Misc/CoreFrame.h"
#include "Misc/OnScreenDebugMessages.h"
#include "Misc/OutputDevice.h"
#include "UObject/Object.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
/** The hub remembers every problem for the whole run: texts carry the test's run number, so repeated runs stay new. */
int32 RunNumber = 0;

// In run 3, "Install a voice." becomes "Install a voice. (run 3)".
FString Unique(const char* Source)
{
	return FString(Source) + " (run " + FString::FromInt(RunNumber) + ")";
}

// The key carries the run number as well as the source, so one key never stands for two different
// source texts.
FText Loc(const char* Key, const char* Source)
{
	return FText::AsLocalizable_Advanced("NorvaSettingsCoreTests", Unique(Key), Unique(Source));
}

// Gives the same characters as Loc does for this source, but without a key. The first test uses
// this to show that problems are compared by their text.
FText Str(const char* Source)
{
	return FText::FromString(Unique(Source));
}

/** Records what listeners receive. */
class FSetupProblemTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Comes first, so that every text the test builds is one the hub has not seen.
		++RunNumber;
		// The lambda holds this fixture, so TearDown has to remove it before the fixture is
		// destroyed.
		Handle = FNorvaSettingsCoreSetupProblems::Get().Listeners.AddLambda(
			[this](const FNorvaSettingsCoreSetupProblem& Problem) { Delivered.Add(Problem); });
		FOnScreenDebugMessages::Get().Clear();
	}
	void TearDown() override
	{
		FNorvaSettingsCoreSetupProblems::Get().Listeners.Remove(Handle);
		FOnScreenDebugMessages::Get().Clear();
		OnScreenVariable().Unset(ECVF_SetByConsole);
		// An object the test has already destroyed is no longer valid through its weak pointer, so
		// it is not destroyed twice.
		for (const TWeakObjectPtr<UObject>& Object : Objects)
		{
			if (Object.IsValid())
			{
				Destroy(Object.Get());
			}
		}
		// Destroy only marks objects. Collecting here keeps them from lingering when a repeated
		// run makes objects of the same names.
		CollectGarbage();
	}

	UObject* MakeObject(const char* Name)
	{
		UObject* Object = NewObject<UObject>(GetTransientPackage(), FName(Name));
		Object->AddToRoot(); // kept until the test destroys it, whatever collections run meanwhile
		Objects.Add(Object);
		return Object;
	}

	// Leaves the root set first, because the engine does not allow a rooted object to be marked as
	// garbage. The memory goes at the next CollectGarbage, so tests that need the object gone call
	// that themselves.
	static void Destroy(UObject* Object)
	{
		Object->RemoveFromRoot();
		Object->MarkAsGarbage();
	}

	static IConsoleVariable& OnScreenVariable()
	{
		return *IConsoleManager::Get().FindConsoleVariable(TEXT("norvasettingscore.setuperrors.onscreen"), false);
	}

	// Copies in the order of delivery; the tests rely on that order when they index it.
	TArray<FNorvaSettingsCoreSetupProblem> Delivered;
	TArray<TWeakObjectPtr<UObject>> Objects;
	FDelegateHandle Handle;
};
} // namespace

TEST_F(FSetupProblemTest, EachDistinctProblemIsDeliveredOnce)
{
	UObject* Setting = MakeObject("NorvaDedupSettingA");
	UObject* Other = MakeObject("NorvaDedupSettingB");
	const FText Message = Loc("DedupNoTag", "The setting has no tag.");
	const FText Fix = Loc("DedupNoTagFix", "Give the setting a tag.");

	EXPECT_TRUE(NorvaSettingsCore::ReportSetupProblem(Setting, EMessageSeverity::Error, Message, Fix));
	// Same severity, context, message and Fix text: these four together make a problem distinct.
	EXPECT_FALSE(NorvaSettingsCore::ReportSetupProblem(Setting, EMessageSeverity::Error, Message, Fix));
	ASSERT_EQ(Delivered.Num(), 1) << "a repeat calls no listener";
	EXPECT_EQ(Delivered[0].Severity, EMessageSeverity::Error);
	EXPECT_EQ(Delivered[0].Context.Get(), Setting);
	EXPECT_EQ(Delivered[0].Message.ToString(), Unique("The setting has no tag."));
	EXPECT_EQ(Delivered[0].Fix.ToString(), Unique("Give the setting a tag."));

	struct FCase
	{
		const char* What;
		const UObject* Context;
		int32 Severity;
		FText Message;
		FText Fix;
		bool bDelivered;
	};
	// The rows build on each other, because each delivered one enters the hub's set. "The same
	// texts made separately" is a repeat only because "another context" has already delivered
	// those texts for Other. Case is ignored for ASCII letters alone, so the rows ending in É and
	// é are two problems and both arrive.
	const FCase Cases[] = {
		{"another severity", Setting, EMessageSeverity::Warning, Message, Fix, true},
		{"another context", Other, EMessageSeverity::Error, Message, Fix, true},
		{"no context", nullptr, EMessageSeverity::Error, Message, Fix, true},
		{"another fix", Setting, EMessageSeverity::Error, Message, Loc("DedupNoTagFix2", "Remove the setting."), true},
		{"ASCII case only", Setting, EMessageSeverity::Error, Str("THE SETTING has no TAG."), Str("give the SETTING a tag."),
			false},
		{"the same texts made separately", Other, EMessageSeverity::Error, Str("The setting has no tag."), Str("Give the setting a tag."),
			false},
		{"non-ASCII case counts", Setting, EMessageSeverity::Error, Str("The setting has no tag \xC3\x89."), Fix, true},
		{"non-ASCII case counts (other)", Setting, EMessageSeverity::Error, Str("The setting has no tag \xC3\xA9."), Fix, true},
	};
	for (const FCase& Case : Cases)
	{
		const int32 Before = Delivered.Num();
		EXPECT_EQ(NorvaSettingsCore::ReportSetupProblem(Case.Context, Case.Severity, Case.Message, Case.Fix), Case.bDelivered) << Case.What;
		EXPECT_EQ(Delivered.Num(), Before + (Case.bDelivered ? 1 : 0)) << Case.What;
	}
}

TEST_F(FSetupProblemTest, DestroyedContextsCountAsNone)
{
	UObject* First = MakeObject("NorvaDestroyedContextA");
	UObject* Second = MakeObject("NorvaDestroyedContextB");
	const FText Message = Loc("Destroyed", "The binding's class does not load.");
	const FText Fix = Loc("DestroyedFix", "Fix the binding's class path.");
	// Built while both objects live, but not reported yet. The problem holds its context weakly,
	// and GetHash goes by the context as it is at the time of the call.
	const FNorvaSettingsCoreSetupProblem ForFirst(EMessageSeverity::Warning, Message, Fix, First);
	const FNorvaSettingsCoreSetupProblem ForSecond(EMessageSeverity::Warning, Message, Fix, Second);
	EXPECT_NE(ForFirst.GetHash(), ForSecond.GetHash());

	Destroy(First);
	Destroy(Second);
	CollectGarbage();
	// The hash of an existing problem has changed with the death of its context, so a hash taken
	// earlier cannot be relied on afterwards.
	EXPECT_EQ(ForFirst.GetHash(), ForSecond.GetHash());
	EXPECT_EQ(ForFirst.GetHash(), FNorvaSettingsCoreSetupProblem(EMessageSeverity::Warning, Message, Fix).GetHash());

	EXPECT_TRUE(ForFirst.Report());
	// With both contexts gone the two problems are equal, so the second is a repeat of the first.
	EXPECT_FALSE(ForSecond.Report());
	ASSERT_EQ(Delivered.Num(), 1);
	EXPECT_EQ(Delivered[0].Context.Get(), nullptr) << "delivered with the empty context";
}

TEST_F(FSetupProblemTest, ReportsFromOtherThreadsAreDeliveredAtTheNextFrame)
{
	const FText Message = Loc("Worker", "The voice list came back empty.");
	const FText Fix = Loc("WorkerFix", "Install a voice.");
	// Counts the calls that returned true. Both must return false, since a worker cannot know yet
	// whether its problem will be delivered.
	std::atomic<int32> Results{0};
	std::thread Worker([&] {
		// Twice: the second becomes a repeat once both reach the game thread.
		Results += NorvaSettingsCore::ReportSetupProblem(nullptr, EMessageSeverity::Warning, Message, Fix) ? 1 : 0;
		Results += NorvaSettingsCore::ReportSetupProblem(nullptr, EMessageSeverity::Warning, Message, Fix) ? 1 : 0;
	});
	Worker.join();
	EXPECT_EQ(Results.load(), 0) << "posted, not delivered";
	EXPECT_TRUE(Delivered.IsEmpty()) << "nothing happens on the calling thread";

	// Runs one frame by hand on the game thread, which hands over what the worker posted. Two
	// reports were waiting and one is delivered.
	FCoreFrame::BeginFrame(0.0);
	FCoreFrame::EndFrame();
	ASSERT_EQ(Delivered.Num(), 1);
	EXPECT_EQ(Delivered[0].Message.ToString(), Message.ToString());
	EXPECT_EQ(Delivered[0].Severity, EMessageSeverity::Warning);

	// The copy keeps the context weakly: an object gone before the frame is delivered as empty.
	UObject* Context = MakeObject("NorvaWorkerContext");
	std::thread Second([&] {
		NorvaSettingsCore::ReportSetupProblem(Context, EMessageSeverity::Error, Loc("Worker2", "A second worker problem."), Fix);
	});
	// Waiting here keeps the object alive until the worker has made its report; only then may it
	// be destroyed.
	Second.join();
	Destroy(Context);
	CollectGarbage();
	FCoreFrame::BeginFrame(0.0);
	FCoreFrame::EndFrame();
	ASSERT_EQ(Delivered.Num(), 2);
	EXPECT_EQ(Delivered[1].Context.Get(), nullptr);
}

TEST_F(FSetupProblemTest, CaptureDeliversEarlierProblemsAgainAndKeepsItsOwnSet)
{
	const FText Earlier = Loc("CaptureEarlier", "The collection has two categories with one name.");
	const FText During = Loc("CaptureDuring", "The category has no settings.");
	const FText Fix = Loc("CaptureFix", "Rename one category.");
	// Puts the problem into the hub's set before any capture begins, so the capture below has
	// something to deliver again.
	ASSERT_TRUE(NorvaSettingsCore::ReportSetupProblem(nullptr, EMessageSeverity::Error, Earlier, Fix));
	ASSERT_FALSE(NorvaSettingsCore::ReportSetupProblem(nullptr, EMessageSeverity::Error, Earlier, Fix));

	{
		FNorvaSettingsCoreSetupProblemCapture Capture;
		Capture.Begin();
		EXPECT_TRUE(NorvaSettingsCore::ReportSetupProblem(nullptr, EMessageSeverity::Error, Earlier, Fix)) << "delivered again";
		EXPECT_FALSE(NorvaSettingsCore::ReportSetupProblem(nullptr, EMessageSeverity::Error, Earlier, Fix)) << "once per capture";
		EXPECT_TRUE(NorvaSettingsCore::ReportSetupProblem(nullptr, EMessageSeverity::Warning, During, Fix));

		{
			FNorvaSettingsCoreSetupProblemCapture Inner;
			Inner.Begin();
			// The outer capture has already seen this problem, yet it is delivered: the inner
			// capture starts with an empty set.
			EXPECT_TRUE(NorvaSettingsCore::ReportSetupProblem(nullptr, EMessageSeverity::Warning, During, Fix));
			EXPECT_EQ(Inner.Problems.Num(), 1);
		} // destroyed while active: the outer capture resumes
		EXPECT_EQ(FNorvaSettingsCoreSetupProblems::Get().ActiveCapture, &Capture);

		Capture.End();
		// Holds Earlier and During once each. The repeat was not added, and the report made during
		// Inner went to Inner alone.
		ASSERT_EQ(Capture.Problems.Num(), 2);
		EXPECT_EQ(Capture.Problems[0].Message.ToString(), Earlier.ToString());
		EXPECT_EQ(Capture.Problems[1].Severity, EMessageSeverity::Warning);
		EXPECT_EQ(Capture.Seen.Num(), 2u);
	}
	EXPECT_EQ(FNorvaSettingsCoreSetupProblems::Get().ActiveCapture, nullptr);
	// One delivery before the captures, two during the outer one and one during the inner one make
	// four.
	EXPECT_EQ(Delivered.Num(), 4) << "captured problems reach the listeners too";

	EXPECT_TRUE(NorvaSettingsCore::ReportSetupProblem(nullptr, EMessageSeverity::Warning, During, Fix))
		<< "what a capture saw did not enter the hub's set";
	// Still a repeat, because the hub kept its own set from before the capture.
	EXPECT_FALSE(NorvaSettingsCore::ReportSetupProblem(nullptr, EMessageSeverity::Error, Earlier, Fix));
}

TEST_F(FSetupProblemTest, ListBuildersAppendWithoutReporting)
{
	UObject* Collection = MakeObject("NorvaListBuilderCollection");
	const FText Message = Loc("ListBuilder", "The slider's range is empty.");
	const FText Fix = Loc("ListBuilderFix", "Make the maximum larger than the minimum.");
	TArray<FNorvaSettingsCoreSetupProblem> List;
	NorvaSettingsCore::AddSetupError(List, Message, Fix, Collection);
	NorvaSettingsCore::AddSetupError(List, Message, Fix, Collection);
	NorvaSettingsCore::AddSetupWarning(List, Message, Fix);
	// Message and Fix text are swapped on purpose, so that the check of List[3] below can tell
	// this entry from the others.
	NorvaSettingsCore::AddSetupProblem(List, FNorvaSettingsCoreSetupProblem(EMessageSeverity::Warning, Fix, Message, Collection));

	ASSERT_EQ(List.Num(), 4) << "no de-duplication";
	EXPECT_EQ(List[0].Severity, EMessageSeverity::Error);
	EXPECT_EQ(List[1].Context.Get(), Collection);
	EXPECT_EQ(List[2].Severity, EMessageSeverity::Warning);
	EXPECT_EQ(List[2].Context.Get(), nullptr);
	EXPECT_EQ(List[3].Message.ToString(), Fix.ToString());
	EXPECT_TRUE(Delivered.IsEmpty());

	// Had adding to the list counted as a report, this would be a repeat and return false.
	EXPECT_TRUE(List[0].Report()) << "a listed problem has not been delivered yet";
}

TEST_F(FSetupProblemTest, DeliveredProblemsReachTheLogsAndTheScreen)
{
	EXPECT_EQ(NorvaSettingsCore::GetMessageLogName(), FName("NorvaSettingsCore"));
	// The on-screen channel is the engine's: an engine object is enough for it.
	UEngine* Engine = nullptr;
	// Makes an engine only if none exists, and Engine stays null otherwise, so the end of the test
	// removes only what it made itself.
	if (!GEngine)
	{
		Engine = NewObject<UEngine>(GetTransientPackage(), FName("NorvaSetupProblemTestEngine"));
		Engine->AddToRoot();
		GEngine = Engine;
	}
	UObject* Binding = MakeObject("NorvaLoggedBinding");
	const FName Listing = NorvaSettingsCore::GetMessageLogName();
	// The log store may hold entries of earlier tests, so the test compares with this count
	// instead of expecting one.
	const int32 ErrorsBefore = FMessageLogStore::Get().NumMessages(Listing, EMessageSeverity::Error);
	FScopedOutputDeviceCapture Log;

	ASSERT_TRUE(NorvaSettingsCore::ReportSetupProblem(
		Binding, EMessageSeverity::Error, Loc("Logged", "The binding needs a Toggle setting."), Loc("LoggedFix", "Use a Toggle setting.")));
	ASSERT_FALSE(NorvaSettingsCore::ReportSetupProblem(
		Binding, EMessageSeverity::Error, Loc("Logged", "The binding needs a Toggle setting."), Loc("LoggedFix", "Use a Toggle setting.")));

	EXPECT_EQ(FMessageLogStore::Get().NumMessages(Listing, EMessageSeverity::Error), ErrorsBefore + 1) << "the repeat logs nothing";
	// The newest entry as text. It must contain the message, the Fix text and the path of the
	// context object, and it is compared with the output log below.
	const FString Entry = FMessageLogStore::Get().GetMessages(Listing).Last()->ToText().ToString();
	EXPECT_NE(Entry.Find(Unique("The binding needs a Toggle setting."), ESearchCase::CaseSensitive), INDEX_NONE) << Entry;
	EXPECT_NE(Entry.Find(Unique("Use a Toggle setting."), ESearchCase::CaseSensitive), INDEX_NONE) << Entry;
	EXPECT_NE(Entry.Find(Binding->GetPathName(), ESearchCase::CaseSensitive), INDEX_NONE) << Entry;

	int32 ErrorLines = 0;
	for (const FRecordingOutputDevice::FLine& Line : Log.GetLines())
	{
		// The line must equal the message-log entry in full, so both logs have to be given the
		// same text.
		if (Line.Category == Listing && Line.Verbosity == ELogVerbosity::Error && Line.Text == Entry)
		{
			++ErrorLines;
		}
	}
	EXPECT_EQ(ErrorLines, 1) << "one output-log line under the listing's name";
	ASSERT_EQ(FOnScreenDebugMessages::Get().Num(), 1);
	EXPECT_TRUE(FOnScreenDebugMessages::Get().ContainsText(Unique("The binding needs a Toggle setting.")));

	// With the on-screen switch off, only the two logs.
	OnScreenVariable().Set(TEXT("0"), ECVF_SetByConsole);
	ASSERT_TRUE(NorvaSettingsCore::ReportSetupProblem(
		nullptr, EMessageSeverity::Warning, Loc("LoggedQuiet", "The row class is missing."), Loc("LoggedQuietFix", "Set a row class.")));
	// Still the one message from the first problem: SetUp cleared the screen, and the quiet
	// problem added nothing.
	EXPECT_EQ(FOnScreenDebugMessages::Get().Num(), 1);
	EXPECT_EQ(Log.Count(Unique("The row class is missing.")), 1);
	EXPECT_EQ(FMessageLogStore::Get().GetMessages(Listing).Last()->GetSeverity(), EMessageSeverity::Warning);

	if (Engine)
	{
		// Cleared before the object is destroyed, so that GEngine never points to an engine marked
		// as garbage. This engine is not in Objects, so TearDown would not release it.
		GEngine = nullptr;
		Destroy(Engine);
	}
}
