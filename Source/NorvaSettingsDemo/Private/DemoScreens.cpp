// What a person does with a screen, from the console: open the demo's test
// screen, a toast or a dialog on a player's stack, press keys through the
// Slate application as a keyboard or gamepad would, and save the next
// painted frame.

#include "DemoDialog.h"
#include "DemoTerminal.h"
#include "DemoTestScreen.h"

#include "Components/Panels.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/IConsoleManager.h"
#include "InputCoreTypes.h"
#include "Misc/CoreDelegates.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Screens/NorvaSettingsCoreUIToast.h"
#include "Screen/NorvaSettingsUILibrary.h"
#include "Screen/NorvaSettingsScreen.h"
#include "SlateCairoRenderer.h"
#include "Widgets/NorvaSettingsCoreUISurface.h"
#include "Widgets/NorvaSettingsCoreUIText.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsDemo"

void UDemoTestScreen::BuildDefaultWidgetTree()
{
	// The dimmed view holds the panel, so the panel is always drawn above it.
	Dim = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), TEXT("Dim"));
	Dim->SetHorizontalAlignment(HAlign_Center);
	Dim->SetVerticalAlignment(VAlign_Center);
	WidgetTree->RootWidget = Dim;
	Panel = WidgetTree->ConstructWidget<UNorvaSettingsCoreUISurface>(UNorvaSettingsCoreUISurface::StaticClass(), TEXT("Panel"));
	Panel->SetFilled(true);
	Panel->SetFillRole(ENorvaSettingsCoreUIColorRole::SurfaceRaised);
	Panel->SetRadius(ENorvaSettingsCoreUIRadius::Large);
	Panel->SetOutline(true, ENorvaSettingsCoreUIColorRole::Outline);
	Dim->SetContent(Panel);
	UVerticalBox* Lines = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), TEXT("Lines"));
	Panel->SetContent(Lines);
	Title = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), TEXT("TitleText"));
	Title->SetRoles(ENorvaSettingsCoreUITextRole::Title, ENorvaSettingsCoreUIColorRole::Text);
	Title->SetText(GetScreenTitle());
	Lines->AddChildToVerticalBox(Title)->SetPadding(FMargin(0.f, 0.f, 0.f, 12.f));
	Hint = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), TEXT("HintText"));
	Hint->SetRoles(ENorvaSettingsCoreUITextRole::Body, ENorvaSettingsCoreUIColorRole::TextMuted);
	Hint->SetText(LOCTEXT("TestScreenHint", "Opened from the console on this player's screen stack. Press Escape to close it."));
	Lines->AddChildToVerticalBox(Hint);
}

void UDemoTestScreen::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	if (Dim)
	{
		Dim->SetBrushColor(View.GetColor(ENorvaSettingsCoreUIColorRole::Scrim));
	}
	if (Panel)
	{
		const float Space = 40.f * View.DensityScale;
		Panel->SetPadding(FMargin(Space, Space * 0.8f));
	}
}

FText UDemoTestScreen::GetScreenTitle() const { return LOCTEXT("TestScreenTitle", "Test screen"); }

void UDemoTestScreen::OnClosed() { NorvaDemo::GetTerminal().PrintLine("demo.testscreen: the test screen closed"); }

namespace
{
/** The local player that "player=N" among the arguments names (the first without it); null when there is none. */
ULocalPlayer* PlayerFromArguments(const TArray<FString>& Args, int32 First, FString& OutError)
{
	int32 Index = 0;
	for (int32 Place = First; Place < Args.Num(); ++Place)
	{
		if (!Args[Place].StartsWith(TEXT("player=")) || !LexTryParseString(Index, *Args[Place].Mid(7)) || Index < 0)
		{
			OutError = "unknown argument " + Args[Place] + " (player=N picks a local player)";
			return nullptr;
		}
	}
	UWorld* World = NorvaDemo::GetConsoleWorld();
	UGameInstance* GameInstance = World ? World->GetGameInstance() : nullptr;
	ULocalPlayer* Player = GameInstance ? GameInstance->GetLocalPlayerByIndex(Index) : nullptr;
	if (!Player)
	{
		OutError = FString::Printf(TEXT("there is no local player %d"), Index);
	}
	return Player;
}

FAutoConsoleCommand TestScreenCommand(
	TEXT("demo.testscreen"),
	TEXT("Opens the demo's test screen on a player's screen stack (player=N picks the player)."),
	FConsoleCommandWithArgsDelegate::CreateLambda([](const TArray<FString>& Args) {
		FString Error;
		ULocalPlayer* Player = PlayerFromArguments(Args, 0, Error);
		UNorvaSettingsCoreUIStackSubsystem* Stack = UNorvaSettingsCoreUIStackSubsystem::Get(Player);
		if (!Stack)
		{
			NorvaDemo::GetTerminal().PrintLine("demo.testscreen: " + (Error.IsEmpty() ? FString("the player has no screen stack") : Error));
			return;
		}
		const bool bPushed = Stack->PushScreen(UDemoTestScreen::StaticClass()) != nullptr;
		NorvaDemo::GetTerminal().PrintLine(bPushed ? FString::Printf(TEXT("demo.testscreen: opened (%d screens open)"), Stack->GetScreenCount())
												   : FString("demo.testscreen: the screen could not be shown"));
	}));

FAutoConsoleCommand SettingsCommand(
	TEXT("demo.settings"),
	TEXT("Opens the settings screen for player 1 as a game's menu would (player=N picks another local player)."),
	FConsoleCommandWithArgsDelegate::CreateLambda([](const TArray<FString>& Args) {
		FString Error;
		ULocalPlayer* Player = PlayerFromArguments(Args, 0, Error);
		UWorld* World = NorvaDemo::GetConsoleWorld();
		APlayerController* Controller = Player ? Player->GetPlayerController(World) : nullptr;
		if (!Controller)
		{
			NorvaDemo::GetTerminal().PrintLine("demo.settings: " + (Error.IsEmpty() ? FString("the player has no controller") : Error));
			return;
		}
		const UNorvaSettingsScreen* Screen = UNorvaSettingsUILibrary::OpenSettings(Controller);
		NorvaDemo::GetTerminal().PrintLine(Screen ? FString::Printf(TEXT("demo.settings: open on %d categories"), Screen->GetTabCount())
												  : FString("demo.settings: the settings screen could not be opened"));
	}));

FAutoConsoleCommand ToastCommand(
	TEXT("demo.toast"),
	TEXT("Shows a toast for player 0: demo.toast info|success|warning <message words>."),
	FConsoleCommandWithArgsDelegate::CreateLambda([](const TArray<FString>& Args) {
		FString Error;
		UNorvaSettingsCoreUIStackSubsystem* Stack = UNorvaSettingsCoreUIStackSubsystem::Get(PlayerFromArguments({}, 0, Error));
		if (!Stack || Args.Num() < 2)
		{
			NorvaDemo::GetTerminal().PrintLine(Stack ? FString("demo.toast: give a kind and a message") : "demo.toast: " + Error);
			return;
		}
		FNorvaSettingsCoreUIToastOptions Options;
		Options.Kind = Args[0].Equals(TEXT("warning"), ESearchCase::IgnoreCase) ? ENorvaSettingsCoreUIToastKind::Warning
			: Args[0].Equals(TEXT("success"), ESearchCase::IgnoreCase)			? ENorvaSettingsCoreUIToastKind::Success
																				: ENorvaSettingsCoreUIToastKind::Info;
		TArray<FString> Words = Args;
		Words.RemoveAt(0);
		Options.Message = FText::FromString(FString::Join(Words, TEXT(" ")));
		NorvaDemo::GetTerminal().PrintLine(Stack->ShowToast(Options) ? FString("demo.toast: shown") : FString("demo.toast: the toast could not be shown"));
	}));

FAutoConsoleCommand DialogCommand(
	TEXT("demo.dialog"),
	TEXT("Shows a dialog with a countdown for player 0: demo.dialog <seconds> <title words>; when the time runs out it answers Cancelled."),
	FConsoleCommandWithArgsDelegate::CreateLambda([](const TArray<FString>& Args) {
		FString Error;
		UNorvaSettingsCoreUIStackSubsystem* Stack = UNorvaSettingsCoreUIStackSubsystem::Get(PlayerFromArguments({}, 0, Error));
		float Seconds = 0.f;
		if (!Stack || Args.Num() < 2 || !LexTryParseString(Seconds, *Args[0]) || !(Seconds > 0.f && Seconds <= 3600.f))
		{
			NorvaDemo::GetTerminal().PrintLine(Stack ? FString("demo.dialog: give the seconds (above 0, at most 3600) and a title") : "demo.dialog: " + Error);
			return;
		}
		FNorvaSettingsCoreUIDialogOptions Options;
		TArray<FString> Words = Args;
		Words.RemoveAt(0);
		Options.Title = FText::FromString(FString::Join(Words, TEXT(" ")));
		Options.Message = LOCTEXT("DialogMessage", "Opened from the console. Choose an answer before the time runs out, or it is cancelled for you.");
		Options.ConfirmText = LOCTEXT("DialogConfirm", "Keep");
		Options.CountdownSeconds = Seconds;
		UNorvaSettingsCoreUIDialog* Dialog = Cast<UNorvaSettingsCoreUIDialog>(Stack->CreateScreen(UDemoDialog::StaticClass()));
		if (Dialog)
		{
			Dialog->SetOptions(Options);
			Stack->PushScreenInstance(Dialog);
		}
		if (!Dialog || Stack->GetTopScreen() != Dialog)
		{
			NorvaDemo::GetTerminal().PrintLine("demo.dialog: the dialog could not be shown");
			return;
		}
		TWeakObjectPtr<UNorvaSettingsCoreUIDialog> WeakDialog(Dialog);
		Dialog->OnDialogResultNative.AddLambda([WeakDialog](ENorvaSettingsCoreUIDialogResult Result) {
			const bool bTimedOut = WeakDialog.Get() && WeakDialog->GetSecondsRemaining() <= 0.f;
			NorvaDemo::GetTerminal().PrintLine(FString("demo.dialog: answered ")
				+ (Result == ENorvaSettingsCoreUIDialogResult::Confirmed ? "Confirmed" : "Cancelled") + (bTimedOut ? " (the time ran out)" : ""));
		});
		NorvaDemo::GetTerminal().PrintLine(FString::Printf(TEXT("demo.dialog: shown, %g s to answer"), double(Seconds)));
	}));

FAutoConsoleCommand KeyCommand(
	TEXT("demo.key"),
	TEXT("Presses and releases a key (Escape, Enter, Gamepad_FaceButton_Bottom, ...) through the Slate application for a player (player=N)."),
	FConsoleCommandWithArgsDelegate::CreateLambda([](const TArray<FString>& Args) {
		const FKey Key = Args.Num() > 0 ? FKey(FName(*Args[0])) : FKey();
		if (!Key.IsValid())
		{
			NorvaDemo::GetTerminal().PrintLine("demo.key: name a key, for example demo.key Escape");
			return;
		}
		FString Error;
		ULocalPlayer* Player = PlayerFromArguments(Args, 1, Error);
		if (!Player || !FSlateApplication::IsInitialized())
		{
			NorvaDemo::GetTerminal().PrintLine("demo.key: " + (Error.IsEmpty() ? FString("there is no Slate application") : Error));
			return;
		}
		FSlateApplication& Slate = FSlateApplication::Get();
		const uint32 User = uint32(Slate.GetUserIndexForController(Player->GetControllerId()).Get(0));
		const bool bHandled = Slate.ProcessKeyDownEvent(FKeyEvent(Key, FModifierKeysState(), User, false, 0, 0));
		Slate.ProcessKeyUpEvent(FKeyEvent(Key, FModifierKeysState(), User, false, 0, 0));
		NorvaDemo::GetTerminal().PrintLine("demo.key: " + Key.GetFName().ToString() + (bHandled ? " was handled" : " was not handled"));
	}));

/** A screenshot asked for: saved once the renderer painted another frame. */
struct FPendingShot
{
	/** Weak: the game owns its renderer and lets it go when it stops. */
	TWeakPtr<FSlateCairoRenderer> Renderer;
	FString File;
	int32 FramesBefore = 0;
	FDelegateHandle EndFrameHandle;
};
FPendingShot& PendingShot()
{
	static FPendingShot Shot;
	return Shot;
}

void SavePendingShot()
{
	FPendingShot& Shot = PendingShot();
	// A frame in which nothing changed paints nothing: the view as it stands is the next frame.
	const TSharedPtr<FSlateCairoRenderer> Renderer = Shot.Renderer.Pin();
	if (Renderer && Renderer->GetFrameCount() == Shot.FramesBefore && FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().PaintWindows();
	}
	const bool bSaved = Renderer && Renderer->SaveScreenshot(Shot.File);
	NorvaDemo::GetTerminal().PrintLine(bSaved ? "demo.screenshot: saved " + Shot.File : "demo.screenshot: couldn't save " + Shot.File);
	FCoreDelegates::OnEndFrame.Remove(Shot.EndFrameHandle);
	Shot = FPendingShot();
}

} // namespace

void NorvaDemo::FlushPendingScreenshot()
{
	if (!PendingShot().File.IsEmpty())
	{
		SavePendingShot();
	}
}

namespace
{
FAutoConsoleCommand ScreenshotCommand(
	TEXT("demo.screenshot"),
	TEXT("Saves the next painted frame as a PNG file."),
	FConsoleCommandWithArgsDelegate::CreateLambda([](const TArray<FString>& Args) {
		if (Args.Num() != 1 || !Args[0].EndsWith(TEXT(".png")))
		{
			NorvaDemo::GetTerminal().PrintLine("demo.screenshot: name one .png file");
			return;
		}
		if (!FSlateApplication::IsInitialized())
		{
			NorvaDemo::GetTerminal().PrintLine("demo.screenshot: there is no Slate application");
			return;
		}
		FPendingShot& Shot = PendingShot();
		const TSharedPtr<FSlateCairoRenderer> Renderer = NorvaDemo::GetOrCreateScreenshotRenderer();
		if (!Renderer)
		{
			NorvaDemo::GetTerminal().PrintLine("demo.screenshot: no renderer: the default UI font (fonts-roboto) is missing");
			return;
		}
		Shot.Renderer = Renderer;
		Shot.File = Args[0];
		Shot.FramesBefore = Renderer->GetFrameCount();
		if (!Shot.EndFrameHandle.IsValid())
		{
			Shot.EndFrameHandle = FCoreDelegates::OnEndFrame.AddLambda([] { SavePendingShot(); });
		}
	}));
} // namespace

#undef LOCTEXT_NAMESPACE
