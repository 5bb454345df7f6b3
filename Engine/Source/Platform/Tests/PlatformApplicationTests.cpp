/*
 * Exercises the Windows application object, the accessibility preferences and the machine facts
 * through their public calls. Layout changes reach handlers by way of the shared keyboard-layout
 * setting, while activation messages are passed straight to ProcessMessage. Settings, preferences
 * and facts are process-wide, so the tests put the layout back to US and the fixture drops the
 * replaced facts and preferences. Recording handlers keep what they receive, which lets a test
 * check both the number and the order of calls.
 */
#include "HAL/PlatformAccessibility.h"
#include "HAL/PlatformFacts.h"
#include "HAL/PlatformKeyboardLayout.h"
#include "HAL/PlatformMisc.h"
#include "PlatformTesting.h"
#include "Windows/WindowsApplication.h"

#include <gtest/gtest.h>

namespace
{
// A message handler whose answer, result and side effect the test chooses; by default it records a
// message and leaves it unhandled.
struct FRecordingHandler : IWindowsMessageHandler
{
	struct FMessage
	{
		uint32 Msg;
		WPARAM WParam;
		LPARAM LParam;
	};
	TArray<FMessage> Messages;
	bool bHandle = false;
	int32 Result = 0;
	// Runs in the middle of message delivery, so a test can add or remove handlers at that moment.
	TFunction<void()> OnMessage;

	bool ProcessMessage(HWND, uint32 Msg, WPARAM WParam, LPARAM LParam, int32& OutResult) override
	{
		// Recorded before OnMessage runs, so a handler that removes itself there still counts the
		// message.
		Messages.push_back({Msg, WParam, LParam});
		if (OnMessage)
		{
			OnMessage();
		}
		// Written even when the message is left unhandled; the return value decides whether the
		// result counts.
		OutResult = Result;
		return bHandle;
	}
};

// Stands in for the game's side and notes each activation change in order.
struct FActivationRecorder : FGenericApplicationMessageHandler
{
	TArray<bool> Changes;
	bool OnApplicationActivationChanged(const bool bIsActive) override
	{
		Changes.push_back(bIsActive);
		return true;
	}
};

TEST(WindowsApplicationTest, LayoutSettingChangeDeliversOneInputLanguageMessage)
{
	IPlatformKeyboardLayout& Layouts = IPlatformKeyboardLayout::Get();
	// A known starting layout makes the switch to French below a real change; setting the layout
	// already in use sends nothing.
	ASSERT_TRUE(Layouts.SetKeyboardLayoutSetting("us"));
	TSharedPtr<FWindowsApplication> App = FWindowsApplication::CreateWindowsApplication();
	FRecordingHandler Handler;
	App->AddMessageHandler(Handler);
	App->AddMessageHandler(Handler); // added once only

	ASSERT_TRUE(Layouts.SetKeyboardLayoutSetting("fr"));
	// One message despite two AddMessageHandler calls, since a repeated add is ignored.
	ASSERT_EQ(Handler.Messages.size(), 1u);
	EXPECT_EQ(Handler.Messages[0].Msg, WM_INPUTLANGCHANGE);
	// LParam is signed, so it is cast before being compared with the handle value 0x040C040C.
	EXPECT_EQ(uint64(Handler.Messages[0].LParam), 0x040C040Cu);

	// The same layout again, or one that does not exist, is no change.
	Layouts.SetKeyboardLayoutSetting("fr-FR");
	// "fr-FR" resolves to the handle already in use and "klingon" is refused, so the count stays
	// at 1.
	Layouts.SetKeyboardLayoutSetting("klingon");
	EXPECT_EQ(Handler.Messages.size(), 1u);

	App->RemoveMessageHandler(Handler);
	Layouts.SetKeyboardLayoutSetting("us");
	EXPECT_EQ(Handler.Messages.size(), 1u);

	// A destroyed application no longer hears layout changes.
	App->AddMessageHandler(Handler);
	// The handler is still added when the application goes away; it outlives the application, so
	// no removal is needed first.
	App.reset();
	Layouts.SetKeyboardLayoutSetting("de");
	// Leaves the process on US for the tests that follow.
	Layouts.SetKeyboardLayoutSetting("us");
	EXPECT_EQ(Handler.Messages.size(), 1u);
}

// Handler removal during delivery, the choice of result and the application's own activation
// handling are checked with the same two messages.
TEST(WindowsApplicationTest, EveryHandlerSeesAMessageAndTheFirstResultWins)
{
	FWindowsApplication App;
	auto Activation = std::make_shared<FActivationRecorder>();
	App.SetMessageHandler(Activation);
	FRecordingHandler First, Second, Third;
	Second.bHandle = true;
	Second.Result = 7;
	Third.bHandle = true;
	Third.Result = 9;
	// The first handler removes itself and the third while the message runs.
	First.OnMessage = [&] {
		// Removing the running handler must not make the loop skip Second, and removing Third must
		// keep it from seeing this message.
		App.RemoveMessageHandler(First);
		App.RemoveMessageHandler(Third);
	};
	App.AddMessageHandler(First);
	App.AddMessageHandler(Second);
	App.AddMessageHandler(Third);

	// WParam 0 means deactivation. First leaves the message unhandled and Third is gone before its
	// turn, so Second's 7 is returned.
	EXPECT_EQ(App.ProcessMessage(nullptr, WM_ACTIVATEAPP, 0, 0), 7);
	EXPECT_EQ(First.Messages.size(), 1u);
	EXPECT_EQ(Second.Messages.size(), 1u);
	EXPECT_TRUE(Third.Messages.empty());
	EXPECT_EQ(App.GetMessageHandlerCount(), 1);
	// The activation state changes although Second handled the message: a handler's answer does
	// not stop the application's own processing.
	EXPECT_FALSE(App.IsActive());

	// Only Second is left, so the answer is again 7 while WParam 1 makes the application active.
	EXPECT_EQ(App.ProcessMessage(nullptr, WM_ACTIVATEAPP, 1, 0), 7);
	EXPECT_TRUE(App.IsActive());
	// One entry for each message, in order: deactivated, then activated.
	EXPECT_EQ(Activation->Changes, (TArray<bool>{false, true}));
}

class PlatformFactsTest : public ::testing::Test
{
protected:
	void TearDown() override
	{
		// Runs after each test, failed ones included, so replaced facts and preferences do not
		// reach the next test.
		FPlatformFacts::ResetToSystemDefaults();
		FPlatformAccessibility::ResetToSystemDefaults();
	}
};

TEST_F(PlatformFactsTest, AccessibilityPreferencesAnswerTheSystemQueries)
{
	// Each preference is set to the opposite of what a failing query answers, so the last three
	// checks cannot pass by chance.
	FPlatformAccessibility::SetHighContrastOn(true);
	FPlatformAccessibility::SetClientAreaAnimationOn(false);
	FPlatformAccessibility::SetScreenReaderRunning(true);
	EXPECT_TRUE(FPlatformAccessibility::IsHighContrastOn());
	EXPECT_FALSE(FPlatformAccessibility::IsClientAreaAnimationOn());
	EXPECT_TRUE(FPlatformAccessibility::IsScreenReaderRunning());

	HIGHCONTRASTW HighContrast;
	HighContrast.cbSize = 12; // a wrong size is refused, as the system does
	EXPECT_FALSE(FPlatformAccessibility::SystemParametersInfo(SPI_GETHIGHCONTRAST, 12, &HighContrast, 0));
	HighContrast.cbSize = sizeof(HIGHCONTRASTW);
	ASSERT_TRUE(FPlatformAccessibility::SystemParametersInfo(SPI_GETHIGHCONTRAST, 16, &HighContrast, 0));
	EXPECT_EQ(HighContrast.dwFlags & HCF_HIGHCONTRASTON, HCF_HIGHCONTRASTON);
	// Starts at 1 so that the 0 checked below must have been written by the query.
	BOOL bValue = 1;
	ASSERT_TRUE(FPlatformAccessibility::SystemParametersInfo(SPI_GETCLIENTAREAANIMATION, 0, &bValue, 0));
	EXPECT_EQ(bValue, 0);
	// A known action with a null parameter is refused, as is an unknown action with a valid one.
	EXPECT_FALSE(FPlatformAccessibility::SystemParametersInfo(SPI_GETSCREENREADER, 0, nullptr, 0));
	EXPECT_FALSE(FPlatformAccessibility::SystemParametersInfo(0x9999, 0, &bValue, 0));

	// Failing queries answer the safe defaults: no high contrast, animation on, no reader.
	PlatformTesting::SetAccessibilityQueriesFail(true);
	// The preferences set at the top are still in place; failing queries take precedence over
	// them.
	EXPECT_FALSE(FPlatformAccessibility::IsHighContrastOn());
	EXPECT_TRUE(FPlatformAccessibility::IsClientAreaAnimationOn());
	EXPECT_FALSE(FPlatformAccessibility::IsScreenReaderRunning());
}

TEST_F(PlatformFactsTest, HighContrastDefaultFollowsTheDesktopTheme)
{
	// Kept so that the variable can be put back at the end; the fixture's reset then runs with the
	// restored value.
	const FString Saved = FPlatformMisc::GetEnvironmentVariable("GTK_THEME");
	FPlatformMisc::SetEnvironmentVar("GTK_THEME", "HighContrastInverse");
	// The reset makes the preference follow the changed variable, so it is needed after each
	// change to GTK_THEME.
	FPlatformAccessibility::ResetToSystemDefaults();
	EXPECT_TRUE(FPlatformAccessibility::IsHighContrastOn());
	FPlatformMisc::SetEnvironmentVar("GTK_THEME", "Adwaita:dark");
	FPlatformAccessibility::ResetToSystemDefaults();
	EXPECT_FALSE(FPlatformAccessibility::IsHighContrastOn());
	FPlatformMisc::SetEnvironmentVar("GTK_THEME", Saved.c_str());
}

TEST_F(PlatformFactsTest, MachineFactsCanBeReplacedAndGivenBack)
{
	// Read before anything is replaced: the machine's real answers vary, so they are compared with
	// themselves after the reset.
	const FString MachineBrand = FPlatformFacts::GetCPUBrand();
	const bool bMachineHandheld = FPlatformFacts::IsRunningOnHandheld();

	FPlatformFacts::SetCPUBrand(FString("AMD Custom APU 0405"));
	FPlatformFacts::SetRunningOnHandheld(true);
	EXPECT_EQ(FPlatformFacts::GetCPUBrand(), "AMD Custom APU 0405");
	EXPECT_TRUE(FPlatformFacts::IsRunningOnHandheld());

	// One reset gives back both facts.
	FPlatformFacts::ResetToSystemDefaults();
	EXPECT_EQ(FPlatformFacts::GetCPUBrand(), MachineBrand);
	EXPECT_EQ(FPlatformFacts::IsRunningOnHandheld(), bMachineHandheld);
}
} // namespace
