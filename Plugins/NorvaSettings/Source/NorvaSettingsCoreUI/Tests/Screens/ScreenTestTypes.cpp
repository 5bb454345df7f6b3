/*
 * Holds the static state behind the test types and connects the recorder to a stack, so that its
 * events land in the same log as the screens' own.
 */
#include "ScreenTestTypes.h"

int32 ATestStubbornGameMode::Refusals = 0;
int32 ATestStubbornGameMode::Asked = 0;
bool UTestOtherProductSubsystem::bOpen = false;
int32 UTestOtherProductSubsystem::Asked = 0;

TArray<FString>& ScreenTesting::Events()
{
	static TArray<FString> List;
	return List;
}

void UTestStackRecorder::Listen(UNorvaSettingsCoreUIStackSubsystem* InStack)
{
	Stack = InStack;
	InStack->OnScreenOpened.AddDynamic(this, &UTestStackRecorder::HandleOpened);
	InStack->OnScreenClosed.AddDynamic(this, &UTestStackRecorder::HandleClosed);
	InStack->OnStackOpened.AddDynamic(this, &UTestStackRecorder::HandleStackOpened);
	InStack->OnStackClosed.AddDynamic(this, &UTestStackRecorder::HandleStackClosed);
}

void UTestStackRecorder::HandleOpened(UNorvaSettingsCoreUIScreen* Screen)
{
	const UTestScreen* Test = Cast<UTestScreen>(Screen);
	// A screen that is not a UTestScreen has no label and is logged as "?".
	ScreenTesting::Events().Add("Opened " + (Test ? Test->Label : FString("?")));
}

void UTestStackRecorder::HandleClosed(UNorvaSettingsCoreUIScreen* Screen)
{
	const UTestScreen* Test = Cast<UTestScreen>(Screen);
	ScreenTesting::Events().Add("ScreenClosed " + (Test ? Test->Label : FString("?")));
	if (PushOnClose.Get() && Stack.Get())
	{
		// The push runs inside the close broadcast. The label is set only afterwards, so whatever
		// is logged during the push still carries "?".
		if (UTestScreen* Pushed = Cast<UTestScreen>(Stack->PushScreen(PushOnClose)))
		{
			Pushed->Label = "Pushed";
		}
	}
}
