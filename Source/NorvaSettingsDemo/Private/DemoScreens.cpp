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
#include "GenericPlatform/GenericPlatformInputDeviceMapper.h"
#include "HAL/IConsoleManager.h"
#include "InputCoreTypes.h"
#include "Misc/CoreDelegates.h"
#include "Misc/StringUtils.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Screens/NorvaSettingsCoreUIToast.h"
#include "Screen/NorvaSettingsUILibrary.h"
#include "Screen/NorvaSettingsScreen.h"
#include "SlateCairoRenderer.h"
#include "Widgets/NorvaSettingsCoreUISurface.h"
#include "Widgets/NorvaSettingsCoreUIText.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsDemo"

// Builds the tree from the root down: the dimmed border holds the surface, which holds a column
// with the title and the hint. The scrim colour and the panel's padding are left to ApplyTheme,
// which depends on the theme's view.
void UDemoTestScreen::BuildDefaultWidgetTree()
{
	// The dimmed view holds the panel, so the panel is always drawn above it.
	Dim = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), TEXT("Dim"));
	// Centring keeps the panel at the size of its content; with a fill alignment it would stretch
	// over the whole view.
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
	// The margin's order is left, top, right, bottom, so this puts a gap of 12 between the title
	// and the hint.
	Lines->AddChildToVerticalBox(Title)->SetPadding(FMargin(0.f, 0.f, 0.f, 12.f));
	Hint = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), TEXT("HintText"));
	Hint->SetRoles(ENorvaSettingsCoreUITextRole::Body, ENorvaSettingsCoreUIColorRole::TextMuted);
	Hint->SetText(LOCTEXT("TestScreenHint", "Opened from the console on this player's screen stack. Press Escape to close it."));
	Lines->AddChildToVerticalBox(Hint);
}

void UDemoTestScreen::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	// The checks let a theme be applied while the widgets do not exist yet.
	if (Dim)
	{
		Dim->SetBrushColor(View.GetColor(ENorvaSettingsCoreUIColorRole::Scrim));
	}
	if (Panel)
	{
		// Padding follows the density: a scale of 1 gives 40 at the sides and 32 above and below,
		// a scale of 0.5 gives 20 and 16.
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
	// Stays 0 when no argument names a player. With several player=N arguments the last one
	// counts.
	int32 Index = 0;
	for (int32 Place = First; Place < Args.Num(); ++Place)
	{
		// The checks run left to right: the prefix first, then the number after its seven
		// characters, then its sign. Anything else on the line is an error, so a mistyped option
		// is not silently ignored.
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
		// The lookup fills Error only when it returns null, so an empty Error in the message below
		// means that the player exists but has no stack.
		UNorvaSettingsCoreUIStackSubsystem* Stack = UNorvaSettingsCoreUIStackSubsystem::Get(Player);
		if (!Stack)
		{
			NorvaDemo::GetTerminal().PrintLine("demo.testscreen: " + (Error.IsEmpty() ? FString("the player has no screen stack") : Error));
			return;
		}
		// Pushed before the message is built, so the count printed includes the new screen.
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
		// OpenSettings is given a controller, not a local player, so a player without one in this
		// world is refused here.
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
		// The lookup gets an empty list, so the toast goes to the first player and words of the
		// message are not read as options: "demo.toast info player=1" shows the text "player=1".
		UNorvaSettingsCoreUIStackSubsystem* Stack = UNorvaSettingsCoreUIStackSubsystem::Get(PlayerFromArguments({}, 0, Error));
		if (!Stack || Args.Num() < 2)
		{
			NorvaDemo::GetTerminal().PrintLine(Stack ? FString("demo.toast: give a kind and a message") : "demo.toast: " + Error);
			return;
		}
		FNorvaSettingsCoreUIToastOptions Options;
		const struct
		{
			const TCHAR* Name;
			ENorvaSettingsCoreUIToastKind Kind;
		} Kinds[] = {{TEXT("info"), ENorvaSettingsCoreUIToastKind::Info}, {TEXT("success"), ENorvaSettingsCoreUIToastKind::Success},
			{TEXT("warning"), ENorvaSettingsCoreUIToastKind::Warning}};
		bool bKnown = false;
		for (const auto& Kind : Kinds)
		{
			if (Args[0].Equals(Kind.Name, ESearchCase::IgnoreCase))
			{
				Options.Kind = Kind.Kind;
				bKnown = true;
			}
		}
		// Without this check an unknown word would show a toast of the options' default kind.
		if (!bKnown)
		{
			NorvaDemo::GetTerminal().PrintLine("demo.toast: unknown kind " + Args[0] + " (info, success or warning)");
			return;
		}
		TArray<FString> Words = Args;
		// Drops the kind; the remaining words are joined with single spaces to make the message.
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
		// The range is written as a negated "inside" test, so that a NaN, which fails both
		// comparisons, is refused as well.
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
		// Created and pushed in two steps, so that the title, the texts and the countdown are set
		// before the dialog is on the stack.
		UNorvaSettingsCoreUIDialog* Dialog = Cast<UNorvaSettingsCoreUIDialog>(Stack->CreateScreen(UDemoDialog::StaticClass()));
		if (Dialog)
		{
			Dialog->SetOptions(Options);
			Stack->PushScreenInstance(Dialog);
		}
		// Being on top of the stack is the test for success: an instance that was created but did
		// not get there is reported as not shown.
		if (!Dialog || Stack->GetTopScreen() != Dialog)
		{
			NorvaDemo::GetTerminal().PrintLine("demo.dialog: the dialog could not be shown");
			return;
		}
		// The handler holds the dialog weakly: it does not keep it alive, and can tell when it is
		// gone.
		TWeakObjectPtr<UNorvaSettingsCoreUIDialog> WeakDialog(Dialog);
		Dialog->OnDialogResultNative.AddLambda([WeakDialog](ENorvaSettingsCoreUIDialogResult Result) {
			// An answer that comes with no seconds left is reported as a timeout. If the dialog is
			// already gone, the line leaves that remark out.
			const bool bTimedOut = WeakDialog.Get() && WeakDialog->GetSecondsRemaining() <= 0.f;
			NorvaDemo::GetTerminal().PrintLine(FString("demo.dialog: answered ")
				+ (Result == ENorvaSettingsCoreUIDialogResult::Confirmed ? "Confirmed" : "Cancelled") + (bTimedOut ? " (the time ran out)" : ""));
		});
		NorvaDemo::GetTerminal().PrintLine(FString::Printf(TEXT("demo.dialog: shown, %g s to answer"), double(Seconds)));
	}));

/** What one demo.key line asks for: a key with its modifiers, or characters to type, and options (name=value). */
struct FKeyRequest
{
	FKey Key;
	/** Modifier keys held around the key, in the order they go down. */
	TArray<FKey> Modifiers;
	/** Characters to type, each as a key press with its character. */
	FString Text;
	// Counted from 0, as GetLocalPlayerByIndex takes it.
	int32 Player = 0;
	// Tells a written player=0 from the default 0, so that player=0 together with controller= can
	// be refused.
	bool bPlayerNamed = false;
	/** The input device (controller) the key comes from; -1: the player's own, without a device. */
	int32 Controller = -1;
	/** Frames the chord stays down before it is let go; 0: pressed and released at once. */
	int32 HoldFrames = 0;
	/** For an axis (Gamepad_LeftY, MouseY, ...): the value it is set to while held; 0 for a key. */
	float Value = 0.f;
};

/** "Ctrl+Shift+F": the last part is the key, the ones before it modifiers. False with a reason on anything else. */
bool ParseChord(const FString& Chord, FKeyRequest& Out, FString& OutError)
{
	TArray<FString> Parts;
	// Empty parts are kept, so that a stray plus is noticed: "Ctrl+" ends in an empty key, and
	// "+F" starts with an empty, unknown modifier. Culled, they would pass as "Ctrl" and "F".
	Chord.ParseIntoArray(Parts, TEXT("+"), false);
	if (Parts.Num() == 0 || Parts.Last().IsEmpty())
	{
		OutError = "name a key, for example demo.key Escape or demo.key Ctrl+F";
		return false;
	}
	struct FModifierName
	{
		const TCHAR* Name;
		// Refers to the static keys of EKeys, which outlive this table.
		const FKey& Key;
	};
	const FModifierName Names[] = {{TEXT("Ctrl"), EKeys::LeftControl}, {TEXT("Control"), EKeys::LeftControl}, {TEXT("Shift"), EKeys::LeftShift},
		{TEXT("Alt"), EKeys::LeftAlt}, {TEXT("Cmd"), EKeys::LeftCommand}, {TEXT("Command"), EKeys::LeftCommand}};
	// Stops before the last part, which is the key: "Ctrl+Shift+F" has its modifiers at 0 and 1. A
	// lone "F" skips the loop.
	for (int32 Index = 0; Index + 1 < Parts.Num(); ++Index)
	{
		const FModifierName* Found = nullptr;
		for (const FModifierName& Name : Names)
		{
			Found = Found ? Found : (Parts[Index].Equals(Name.Name, ESearchCase::IgnoreCase) ? &Name : nullptr);
		}
		if (!Found)
		{
			OutError = "unknown modifier " + Parts[Index] + " (Ctrl, Shift, Alt or Cmd)";
			return false;
		}
		// "Ctrl+Control+F" names one key twice; added once, it goes down once and comes up once.
		Out.Modifiers.AddUnique(Found->Key);
	}
	// An FKey can be made from any name, so IsValid is what catches a word that is no engine key.
	Out.Key = FKey(FName(*Parts.Last()));
	if (!Out.Key.IsValid())
	{
		OutError = "unknown key " + Parts.Last() + " (engine key names: Escape, Enter, F, Gamepad_FaceButton_Bottom, ...)";
		return false;
	}
	return true;
}

/**
 * The arguments of demo.key: one key chord or text=<characters> (the rest of the line), and options.
 * Each option is a name=value pair handled by one entry of the table below.
 */
bool ParseKeyRequest(const TArray<FString>& Args, FKeyRequest& Out, FString& OutError)
{
	struct FOption
	{
		const TCHAR* Name;
		// Gets the text after the name, stores the value in the request and returns false when it
		// does not parse or is out of range.
		TFunction<bool(const FString&, FKeyRequest&)> Read;
	};
	// Each name includes its equals sign, so the prefix test matches an option and not a key that
	// merely begins with the same letters.
	const FOption Options[] = {
		{TEXT("player="), [](const FString& Value, FKeyRequest& Request) {
			 Request.bPlayerNamed = true;
			 return LexTryParseString(Request.Player, *Value) && Request.Player >= 0;
		 }},
		{TEXT("controller="), [](const FString& Value, FKeyRequest& Request) { return LexTryParseString(Request.Controller, *Value) && Request.Controller >= 0; }},
		{TEXT("hold="), [](const FString& Value, FKeyRequest& Request) { return LexTryParseString(Request.HoldFrames, *Value) && Request.HoldFrames >= 1; }},
		{TEXT("value="), [](const FString& Value, FKeyRequest& Request) { return LexTryParseString(Request.Value, *Value) && Request.Value != 0.f && FMath::IsFinite(Request.Value); }},
	};
	bool bHasKey = false;
	for (int32 Place = 0; Place < Args.Num(); ++Place)
	{
		const FString& Arg = Args[Place];
		if (Arg.StartsWith(TEXT("text=")))
		{
			// Takes this argument and all after it: "text=a player=1" types "a player=1". Options
			// for typed text must therefore come before it.
			TArray<FString> Rest(Args);
			Rest.RemoveAt(0, Place);
			// "text=" is five characters; what follows them is typed.
			Out.Text = FString::Join(Rest, TEXT(" ")).Mid(5);
			// Parsing stops at text=, so the key and the options tested here are those given
			// before it, and the checks after the loop do not see this case.
			if (bHasKey || Out.Text.IsEmpty() || Out.HoldFrames > 0 || Out.Controller >= 0)
			{
				OutError = bHasKey ? FString("give a key or text=, not both")
						   : Out.HoldFrames > 0 ? FString("hold= holds a key, not text")
						   : Out.Controller >= 0 ? FString("text= types on the keyboard; controller= presses a gamepad's keys")
												 : FString("text= needs characters to type");
				return false;
			}
			return true;
		}
		const FOption* Option = nullptr;
		for (const FOption& Each : Options)
		{
			Option = Option ? Option : (Arg.StartsWith(Each.Name) ? &Each : nullptr);
		}
		if (Option)
		{
			if (!Option->Read(Arg.Mid(FString(Option->Name).Len()), Out))
			{
				OutError = "bad value in " + Arg
						   + (Arg.StartsWith(TEXT("hold=")) ? " (hold=N holds the key for N frames, from 1)"
							   : Arg.StartsWith(TEXT("value=")) ? " (value=V sets an axis to a number other than 0)"
							   : Arg.StartsWith(TEXT("controller=")) ? " (controller=N presses as input device N, from 0)" : "");
				return false;
			}
			continue;
		}
		// A second key stops the test before ParseChord runs, so OutError holds ParseChord's own
		// reason only when the first key was bad.
		if (bHasKey || !ParseChord(Arg, Out, OutError))
		{
			OutError = bHasKey ? "unknown argument " + Arg + " (player=N picks a local player, counting from 0; hold=N holds the key for N frames)" : OutError;
			return false;
		}
		bHasKey = true;
	}
	if (Out.bPlayerNamed && Out.Controller >= 0)
	{
		OutError = "give player= or controller=, not both (a controller's key goes to the player it belongs to)";
		return false;
	}
	if (!bHasKey)
	{
		OutError = "name a key, for example demo.key Escape, demo.key Ctrl+F, demo.key W hold=30 or demo.key text=volume";
		return false;
	}
	// A value and an analog key must come together: "W value=1" fails because W is no axis, and
	// "Gamepad_LeftY" alone fails because it has no value. Modifiers are refused with an axis
	// because SetAxis sends none.
	if ((Out.Value != 0.f) != Out.Key.IsAnalog() || (Out.Value != 0.f && Out.Modifiers.Num() > 0))
	{
		OutError = Out.Key.IsAnalog() ? "an axis needs value=V (for example demo.key Gamepad_LeftY value=1 hold=30), without modifiers"
									  : "value= sets an axis such as Gamepad_LeftY or MouseY, not a key";
		return false;
	}
	// An axis set and put back at the same moment moves nothing: it stays for a frame at least.
	Out.HoldFrames = Out.Value != 0.f ? FMath::Max(Out.HoldFrames, 1) : Out.HoldFrames;
	return true;
}

// ParseChord and the typed capitals use left-hand modifiers only, so the right-hand flags and Caps
// Lock stay false. The constructor takes left and right in turn.
FModifierKeysState ModifierStateOf(const TArray<FKey>& Held)
{
	const bool bShift = Held.Contains(EKeys::LeftShift), bControl = Held.Contains(EKeys::LeftControl);
	const bool bAlt = Held.Contains(EKeys::LeftAlt), bCommand = Held.Contains(EKeys::LeftCommand);
	return FModifierKeysState(bShift, false, bControl, false, bAlt, false, bCommand, false, false);
}

/** Presses the modifiers in order, then the key (with its character when it types one); true when the key was handled. */
bool PressChordDown(FSlateApplication& Slate, uint32 User, FInputDeviceId Device, const FKey& Key, const TArray<FKey>& Modifiers, uint32 Character)
{
	TArray<FKey> Held;
	for (const FKey& Modifier : Modifiers)
	{
		// The event carries the modifiers already down, and the modifier itself joins Held
		// afterwards. For Ctrl+Shift+F, Ctrl goes down with none, Shift with Ctrl, and F with
		// both.
		Slate.ProcessKeyDownEvent(FKeyEvent(Modifier, ModifierStateOf(Held), Device, false, Character, 0, User));
		Held.Add(Modifier);
	}
	const FModifierKeysState State = ModifierStateOf(Held);
	// A character without a key of its own sends no key event here and arrives through the
	// character event alone.
	bool bHandled = Key.IsValid() && Slate.ProcessKeyDownEvent(FKeyEvent(Key, State, Device, false, Character, 0, User));
	if (Character != 0)
	{
		// The character event stands first in the expression, so it is sent even when the key
		// press was already handled.
		bHandled = Slate.ProcessKeyCharEvent(FCharacterEvent(Character, State, User, false)) || bHandled;
	}
	return bHandled;
}

/** Lets go of the key, then of the modifiers in reverse. */
void ReleaseChord(FSlateApplication& Slate, uint32 User, FInputDeviceId Device, const FKey& Key, const TArray<FKey>& Modifiers, uint32 Character)
{
	TArray<FKey> Held(Modifiers);
	if (Key.IsValid())
	{
		// The key comes up while all its modifiers still count as held, the mirror of how it went
		// down.
		Slate.ProcessKeyUpEvent(FKeyEvent(Key, ModifierStateOf(Held), Device, false, Character, 0, User));
	}
	while (Held.Num() > 0)
	{
		// Popped before the event is built, so a modifier's release no longer reports it as held.
		// After Ctrl+Shift+F, Shift comes up with Ctrl held, then Ctrl with none.
		const FKey Modifier = Held.Pop();
		Slate.ProcessKeyUpEvent(FKeyEvent(Modifier, ModifierStateOf(Held), Device, false, 0, 0, User));
	}
}

bool PressChord(FSlateApplication& Slate, uint32 User, FInputDeviceId Device, const FKey& Key, const TArray<FKey>& Modifiers, uint32 Character)
{
	// Only the press decides the result; how the release was received is not reported.
	const bool bHandled = PressChordDown(Slate, User, Device, Key, Modifiers, Character);
	ReleaseChord(Slate, User, Device, Key, Modifiers, Character);
	return bHandled;
}

/** Sets an axis as a pad's stick or the mouse moves it. */
void SetAxis(FSlateApplication& Slate, uint32 User, FInputDeviceId Device, const FKey& Key, float Value)
{
	// The value stands until another event replaces it, which is why LetGo sends 0 for a held
	// axis.
	Slate.ProcessAnalogInputEvent(FAnalogInputEvent(Key, FModifierKeysState(), Device, false, 0, 0, Value, User));
}

/**
 * Input device N as a gamepad: a device the platform does not know yet is
 * plugged in for platform user N, as a pad that was just connected.
 */
FPlatformUserId ConnectController(int32 Controller)
{
	IPlatformInputDeviceMapper& Mapper = IPlatformInputDeviceMapper::Get();
	const FInputDeviceId Device = FInputDeviceId::CreateFromInternalId(Controller);
	FPlatformUserId User = Mapper.GetUserForInputDevice(Device);
	// Only a device without a user is set up, so naming the same controller again keeps the user
	// it already has.
	if (!User.IsValid())
	{
		// The user gets the controller's number: controller=1 becomes platform user 1.
		User = FPlatformUserId::CreateFromInternalId(Controller);
		// The device is described as a gamepad before it is mapped, so that whoever reacts to the
		// connection can already see what it is.
		Mapper.SetInputDeviceHardwareIdentifier(
			Device, FHardwareDeviceIdentifier(FName("XInputInterface"), FName("XboxOneController"), EHardwareDevicePrimaryType::Gamepad));
		Mapper.Internal_MapInputDeviceToUser(Device, User, EInputDeviceConnectionState::Connected);
	}
	return User;
}

/** The local player of a platform user; null when it has none. */
ULocalPlayer* PlayerOfUser(FPlatformUserId User, int32& OutIndex, int32& OutCount)
{
	UWorld* World = NorvaDemo::GetConsoleWorld();
	UGameInstance* GameInstance = World ? World->GetGameInstance() : nullptr;
	// Both results are set before the search, so a caller can read them when null comes back: the
	// index is INDEX_NONE and the count is the real one.
	OutIndex = INDEX_NONE;
	OutCount = GameInstance ? GameInstance->GetNumLocalPlayers() : 0;
	for (int32 Index = 0; Index < OutCount; ++Index)
	{
		ULocalPlayer* Player = GameInstance->GetLocalPlayerByIndex(Index);
		if (Player && Player->GetPlatformUserId() == User)
		{
			OutIndex = Index;
			return Player;
		}
	}
	return nullptr;
}

/** Whom controller N plays as now: "controller 1 plays as player 2 of 2 (its view 0.5x1 at 0.5,0)", or that it has no player. */
FString DescribeController(int32 Controller, FPlatformUserId User)
{
	int32 Index = INDEX_NONE, Count = 0;
	const ULocalPlayer* Player = PlayerOfUser(User, Index, Count);
	if (!Player)
	{
		return FString::Printf(TEXT("controller %d has no player"), Controller);
	}
	// Printed counting from 1, while player=N counts from 0: index 1 of two reads "player 2 of 2".
	return FString::Printf(TEXT("controller %d plays as player %d of %d (its view %gx%g at %g,%g)"), Controller, Index + 1, Count,
		Player->Size.X, Player->Size.Y, Player->Origin.X, Player->Origin.Y);
}

/** A chord (or an axis at its value) demo.key holds down: let go when its frames have passed. */
struct FHeldChord
{
	FKey Key;
	TArray<FKey> Modifiers;
	// The user and device are those of the press, so the release reaches the same ones even if
	// players have changed meanwhile.
	uint32 User = 0;
	FInputDeviceId Device = INPUTDEVICEID_NONE;
	// Also tells the two kinds apart: anything but 0 is an axis, 0 is a key chord.
	float Value = 0.f;
	int32 FramesLeft = 0;
	// The number asked for, kept for the closing message while FramesLeft counts down.
	int32 Frames = 0;
	FString Name;
};
struct FHeldKeys
{
	TArray<FHeldChord> Chords;
	// Valid while chords are held; CountHeldFrames unbinds it with the last one.
	FDelegateHandle EndFrameHandle;
};
FHeldKeys& HeldKeys()
{
	// Created on first use, so it does not depend on the order in which static objects are built.
	static FHeldKeys Held;
	return Held;
}

void LetGo(const FHeldChord& Chord, bool bAtStop)
{
	// An axis goes back to 0, a chord gets its key releases. Without a Slate application neither
	// is sent, and only the message is printed.
	if (FSlateApplication::IsInitialized() && Chord.Value != 0.f)
	{
		SetAxis(FSlateApplication::Get(), Chord.User, Chord.Device, Chord.Key, 0.f);
	}
	else if (FSlateApplication::IsInitialized())
	{
		ReleaseChord(FSlateApplication::Get(), Chord.User, Chord.Device, Chord.Key, Chord.Modifiers, 0);
	}
	NorvaDemo::GetTerminal().PrintLine(bAtStop ? "demo.key: " + Chord.Name + " let go as the game stops"
											   : FString::Printf(TEXT("demo.key: %s let go after %d frames"), *Chord.Name, Chord.Frames));
}

/** Each frame that ends brings every held chord one frame nearer to its release. */
void CountHeldFrames()
{
	FHeldKeys& Held = HeldKeys();
	TArray<FHeldChord> Due;
	// No step in the header: after a removal the next chord has moved into this index and must be
	// looked at too.
	for (int32 Index = 0; Index < Held.Chords.Num();)
	{
		// Counts the ends of frames: hold=1 falls to 0 at the first one after the press, hold=30
		// at the thirtieth.
		if (--Held.Chords[Index].FramesLeft <= 0)
		{
			Due.Add(Held.Chords[Index]);
			Held.Chords.RemoveAt(Index);
			continue;
		}
		++Index;
	}
	// Unbound before the releases go out. If a release makes something hold a new key, the handle
	// is already reset and the new chord binds again.
	if (Held.Chords.Num() == 0)
	{
		FCoreDelegates::OnEndFrame.Remove(Held.EndFrameHandle);
		Held.EndFrameHandle.Reset();
	}
	// Works on copies in a list of its own, so chords added to Held.Chords by a release do not
	// disturb this loop.
	for (const FHeldChord& Chord : Due)
	{
		LetGo(Chord, false);
	}
}

FAutoConsoleCommand KeyCommand(
	TEXT("demo.key"),
	TEXT("Presses and releases a key through the Slate application as a keyboard or gamepad would: demo.key <Key> (Escape, Enter, "
		 "Gamepad_FaceButton_Bottom, ...), with modifiers as in Ctrl+F or Shift+Tab; demo.key text=<characters> types the rest of the line. "
		 "player=N (from 0) picks a local player; controller=N (from 0) presses as input device N, a gamepad, which need not have a "
		 "player yet (demo.key Gamepad_FaceButton_Bottom controller=1 on the Players screen joins a player); hold=N keeps the key down for N frames (demo.key W hold=30 walks forward); "
		 "value=V sets an axis instead (demo.key Gamepad_LeftY value=1 hold=30, demo.key MouseY value=4 hold=5)."),
	FConsoleCommandWithArgsDelegate::CreateLambda([](const TArray<FString>& Args) {
		FKeyRequest Request;
		FString Error;
		// The whole line is checked before any event is sent, so a line with an error presses
		// nothing and connects no controller.
		if (!ParseKeyRequest(Args, Request, Error))
		{
			NorvaDemo::GetTerminal().PrintLine("demo.key: " + Error);
			return;
		}
		if (!FSlateApplication::IsInitialized())
		{
			NorvaDemo::GetTerminal().PrintLine("demo.key: there is no Slate application");
			return;
		}
		FSlateApplication& Slate = FSlateApplication::Get();
		FInputDeviceId Device = INPUTDEVICEID_NONE;
		FPlatformUserId ControllerUser;
		uint32 User = 0;
		if (Request.Controller >= 0)
		{
			// A controller's key belongs to the player of its platform user; one with no player yet
			// is the Slate user of its own number, as the platform numbers a new pad.
			Device = FInputDeviceId::CreateFromInternalId(Request.Controller);
			// Has to come before the owner is looked up, since a new device has no platform user
			// until it is mapped.
			ControllerUser = ConnectController(Request.Controller);
			int32 Index = INDEX_NONE, Count = 0;
			const ULocalPlayer* Owner = PlayerOfUser(ControllerUser, Index, Count);
			// Slate user 0 stands in when the application has no user for that controller number.
			User = uint32(Slate.GetUserIndexForController(Owner ? Owner->GetControllerId() : ControllerUser.GetInternalId()).Get(0));
		}
		else
		{
			// Turns the parsed number back into an argument, so that the lookup and its error text
			// are shared with the other commands.
			ULocalPlayer* Player = PlayerFromArguments({FString::Printf(TEXT("player=%d"), Request.Player)}, 0, Error);
			if (!Player)
			{
				NorvaDemo::GetTerminal().PrintLine("demo.key: " + Error);
				return;
			}
			User = uint32(Slate.GetUserIndexForController(Player->GetControllerId()).Get(0));
		}
		if (!Request.Text.IsEmpty())
		{
			int32 Typed = 0;
			for (size_t Pos = 0; Pos < size_t(Request.Text.Len());)
			{
				size_t Length = 0;
				const uint32 Character = uint32(StringUtils::DecodeCodePointAt(*Request.Text, Pos, Length));
				// Moves on by the units the character took, and by at least one, so that a length
				// of 0 cannot keep the loop in place.
				Pos += FMath::Max<size_t>(Length, 1);
				// A letter is typed on its key, a capital one with Shift held, as on a keyboard.
				const bool bSmall = Character >= 'a' && Character <= 'z';
				const bool bCapital = Character >= 'A' && Character <= 'Z';
				// Letter keys are looked up by their capital's code: 'v' is 118, and 118 - 97 + 65
				// = 86, which is 'V'. Other characters are looked up as they are.
				const FKey Key = EKeys::GetKeyFromCharCode(bSmall ? Character - 'a' + 'A' : Character);
				// Goes down and up within the loop, so each character is complete before the next
				// one begins.
				PressChord(Slate, User, Device, Key, bCapital ? TArray<FKey>{EKeys::LeftShift} : TArray<FKey>(), Character);
				++Typed;
			}
			NorvaDemo::GetTerminal().PrintLine(FString::Printf(TEXT("demo.key: typed %d characters"), Typed));
			return;
		}
		// The name for the messages, built from the engine's key names: Ctrl+F reads
		// "LeftControl+F".
		FString Chord;
		for (const FKey& Modifier : Request.Modifiers)
		{
			Chord += Modifier.GetFName().ToString() + "+";
		}
		Chord += Request.Key.GetFName().ToString();
		if (Request.HoldFrames > 0)
		{
			// An axis gets here every time, because ParseKeyRequest raises its hold to at least
			// one frame.
			if (Request.Value != 0.f)
			{
				SetAxis(Slate, User, Device, Request.Key, Request.Value);
				Chord += FString::Printf(TEXT(" at %g"), Request.Value);
			}
			else
			{
				PressChordDown(Slate, User, Device, Request.Key, Request.Modifiers, 0);
			}
			FHeldKeys& Held = HeldKeys();
			// The values follow the order of FHeldChord's fields. HoldFrames appears twice: once
			// to count down and once for the message.
			Held.Chords.Add({Request.Key, Request.Modifiers, User, Device, Request.Value, Request.HoldFrames, Request.HoldFrames, Chord});
			// One binding serves all held chords; a second would take two frames off each at every
			// frame end.
			if (!Held.EndFrameHandle.IsValid())
			{
				Held.EndFrameHandle = FCoreDelegates::OnEndFrame.AddLambda([] { CountHeldFrames(); });
			}
			NorvaDemo::GetTerminal().PrintLine(FString::Printf(TEXT("demo.key: %s held for %d frames"), *Chord, Request.HoldFrames));
			return;
		}
		const bool bHandled = PressChord(Slate, User, Device, Request.Key, Request.Modifiers, 0);
		const FString From = Request.Controller >= 0 ? FString::Printf(TEXT(" on controller %d"), Request.Controller) : FString();
		// The controller is described after the press, so a player who joined through it is
		// already in the line.
		NorvaDemo::GetTerminal().PrintLine("demo.key: " + Chord + From + (bHandled ? " was handled" : " was not handled")
			+ (Request.Controller >= 0 ? "; " + DescribeController(Request.Controller, ControllerUser) : FString()));
	}));

/** A screenshot asked for: saved once the renderer painted another frame. */
struct FPendingShot
{
	/** Weak: the game owns its renderer and lets it go when it stops. */
	TWeakPtr<FSlateCairoRenderer> Renderer;
	// An empty name means that no screenshot is pending; FlushPendingScreenshot goes by it.
	FString File;
	// The renderer's count when the shot was asked for; a different count later means that a frame
	// has been painted since.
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
	// Reached at the end of a frame or from FlushPendingScreenshot, whichever comes first; the
	// request is cleared at the end, so it is saved once.
	FPendingShot& Shot = PendingShot();
	// A frame in which nothing changed paints nothing: the view as it stands is the next frame.
	const TSharedPtr<FSlateCairoRenderer> Renderer = Shot.Renderer.Pin();
	// With the count still at its old value, for example 12 before and 12 now, the windows are
	// painted here so that the file shows the current view.
	if (Renderer && Renderer->GetFrameCount() == Shot.FramesBefore && FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().PaintWindows();
	}
	// A renderer that is gone counts as a failed save and is reported, not passed over.
	const bool bSaved = Renderer && Renderer->SaveScreenshot(Shot.File);
	NorvaDemo::GetTerminal().PrintLine(bSaved ? "demo.screenshot: saved " + Shot.File : "demo.screenshot: couldn't save " + Shot.File);
	// Has to precede the reset below, which drops the handle that removal needs.
	FCoreDelegates::OnEndFrame.Remove(Shot.EndFrameHandle);
	Shot = FPendingShot();
}

} // namespace

void NorvaDemo::ReleaseHeldKeys()
{
	FHeldKeys& Held = HeldKeys();
	// The list is moved out and the frame-end handler unbound before anything is released, so no
	// chord can be let go a second time by CountHeldFrames.
	const TArray<FHeldChord> Chords = MoveTemp(Held.Chords);
	Held.Chords.Reset();
	FCoreDelegates::OnEndFrame.Remove(Held.EndFrameHandle);
	Held.EndFrameHandle.Reset();
	for (const FHeldChord& Chord : Chords)
	{
		LetGo(Chord, true);
	}
}

void NorvaDemo::FlushPendingScreenshot()
{
	// Lets a caller finish a pending shot before it changes what is on screen; without one,
	// nothing happens.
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
		// Fetched before the request is filled in, so a failure leaves the pending shot as it was.
		const TSharedPtr<FSlateCairoRenderer> Renderer = NorvaDemo::GetOrCreateScreenshotRenderer();
		if (!Renderer)
		{
			NorvaDemo::GetTerminal().PrintLine("demo.screenshot: no renderer: the default UI font (fonts-roboto) is missing");
			return;
		}
		Shot.Renderer = Renderer;
		Shot.File = NorvaDemo::FromLaunchDir(Args[0]);
		// The baseline for SavePendingShot, taken at the moment of the request.
		Shot.FramesBefore = Renderer->GetFrameCount();
		// A request made while another waits replaces its file and count but keeps the binding, so
		// one frame end saves one file.
		if (!Shot.EndFrameHandle.IsValid())
		{
			Shot.EndFrameHandle = FCoreDelegates::OnEndFrame.AddLambda([] { SavePendingShot(); });
		}
	}));
} // namespace

#undef LOCTEXT_NAMESPACE
