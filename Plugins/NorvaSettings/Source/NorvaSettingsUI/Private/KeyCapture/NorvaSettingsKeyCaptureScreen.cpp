/*
 * Runs the modal screen that asks the player for a new key and stores it. BeginCapture sets up an
 * input processor, a ticker for the timeout and a handler for lost focus; keys come back through
 * HandleCapturedKey. Depending on bUsesKeyRebind, the key goes to the subsystem's
 * FNorvaSettingsKeyRebind, which may ask for a swap, or is checked and written to the setting
 * here. A refused key keeps the screen open with a fresh timeout. bFinished is set before the
 * screen leaves the stack, so late keys, ticks and OnClosed do not end the capture twice.
 */
#include "KeyCapture/NorvaSettingsKeyCaptureScreen.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Border.h"
#include "Components/Overlay.h"
#include "Components/OverlaySlot.h"
#include "Components/SizeBox.h"
#include "Components/VerticalBox.h"
#include "Components/VerticalBoxSlot.h"
#include "Controls/NorvaSettingsControls.h"
#include "Definitions/NorvaSettingsValueText.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Framework/Application/SlateApplication.h"
#include "Glyphs/NorvaSettingsCoreUIGlyphTypes.h"
#include "HAL/PlatformTime.h"
#include "KeyCapture/NorvaSettingsKeyCaptureInputProcessor.h"
#include "Narration/NorvaSettingsCoreUINarrationPhrases.h"
#include "Narration/NorvaSettingsCoreUINarrationSubsystem.h"
#include "NorvaSettingsCoreKeyNames.h"
#include "NorvaSettingsUIProjectSettings.h"
#include "Screens/NorvaSettingsCoreUIDialog.h"
#include "Screens/NorvaSettingsCoreUIModalPanel.h"
#include "Screens/NorvaSettingsCoreUIStackSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIProgressBar.h"
#include "Widgets/NorvaSettingsCoreUIPrompt.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsKeyCaptureScreen"

namespace
{
// Keeps a part that is already set and otherwise looks it up by name. The result is null if the
// tree has no such widget of type T, so users of the parts check for null.
template <class T>
T* FindPart(UWidgetTree* Tree, T* Current, const TCHAR* Name)
{
	return Current || !Tree ? Current : Tree->FindWidget<T>(FName(Name));
}

// Does nothing for a null widget or one outside a vertical box, so parts a designer placed
// elsewhere keep their spacing.
void SetTopPadding(UWidget* Widget, float Top)
{
	if (UVerticalBoxSlot* BoxSlot = Widget ? Cast<UVerticalBoxSlot>(Widget->Slot) : nullptr)
	{
		BoxSlot->SetPadding(FMargin(0.f, Top, 0.f, 0.f));
	}
}
} // namespace

UNorvaSettingsKeyCaptureScreen::UNorvaSettingsKeyCaptureScreen()
{
	bKeepScreenBelowVisible = true;
	bShowMouseCursor = false;
	// Deadline is a point on this clock, so a replacement should be set before the capture begins.
	// Now() falls back to the platform time if Clock is empty.
	Clock = [] { return FPlatformTime::Seconds(); };
}

void UNorvaSettingsKeyCaptureScreen::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	// A designed tree names its parts like the properties.
	Backdrop = FindPart(WidgetTree, Backdrop.Get(), TEXT("Backdrop"));
	Panel = FindPart(WidgetTree, Panel.Get(), TEXT("Panel"));
	ActionText = FindPart(WidgetTree, ActionText.Get(), TEXT("ActionText"));
	TitleText = FindPart(WidgetTree, TitleText.Get(), TEXT("TitleText"));
	MessageText = FindPart(WidgetTree, MessageText.Get(), TEXT("MessageText"));
	TimeoutBar = FindPart(WidgetTree, TimeoutBar.Get(), TEXT("TimeoutBar"));
	CancelPrompt = FindPart(WidgetTree, CancelPrompt.Get(), TEXT("CancelPrompt"));
}

// Builds the tree with the part names that NativeOnInitialized looks for. The paddings stay empty
// here because ApplyTheme sets them from the theme.
void UNorvaSettingsKeyCaptureScreen::BuildDefaultWidgetTree()
{
	UOverlay* Root = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass(), FName("KeyCaptureRoot"));
	Backdrop = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("Backdrop"));
	if (UOverlaySlot* BackdropSlot = Root->AddChildToOverlay(Backdrop))
	{
		BackdropSlot->SetHorizontalAlignment(HAlign_Fill);
		BackdropSlot->SetVerticalAlignment(VAlign_Fill);
	}
	PanelBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
	if (UOverlaySlot* BoxSlot = Root->AddChildToOverlay(PanelBox))
	{
		BoxSlot->SetHorizontalAlignment(HAlign_Center);
		BoxSlot->SetVerticalAlignment(VAlign_Center);
	}
	Panel = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("Panel"));
	PanelBox->SetContent(Panel);
	UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("PanelContent"));
	Panel->SetContent(Column);

	auto AddText = [this, Column](const TCHAR* Name, EHorizontalAlignment Align) {
		UNorvaSettingsCoreUIText* Text = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), FName(Name));
		NorvaSettingsCoreUI::AddToVerticalBox(Column, Text, FMargin(), ESlateSizeRule::Automatic, Align, VAlign_Fill);
		return Text;
	};
	ActionText = AddText(TEXT("ActionText"), HAlign_Center);
	TitleText = AddText(TEXT("TitleText"), HAlign_Center);
	MessageText = AddText(TEXT("MessageText"), HAlign_Fill);
	// PanelBox fixes the width, so a long refusal has to wrap and make the panel taller.
	MessageText->SetAutoWrapText(true);
	MessageText->SetJustification(ETextJustify::Center);
	TimeoutBar = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIProgressBar>(UNorvaSettingsCoreUIProgressBar::StaticClass(), FName("TimeoutBar"));
	NorvaSettingsCoreUI::AddToVerticalBox(Column, TimeoutBar, FMargin(), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	CancelPrompt = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIPrompt>(UNorvaSettingsCoreUIPrompt::StaticClass(), FName("CancelPrompt"));
	NorvaSettingsCoreUI::AddToVerticalBox(Column, CancelPrompt, FMargin(), ESlateSizeRule::Automatic, HAlign_Center, VAlign_Fill);
	WidgetTree->RootWidget = Root;
}

void UNorvaSettingsKeyCaptureScreen::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	NorvaSettingsCoreUI::StyleModalPanel(Backdrop, Panel, View);
	NorvaSettingsCoreUI::StyleText(ActionText, View, ENorvaSettingsCoreUITextRole::Caption, ENorvaSettingsCoreUIColorRole::Accent);
	NorvaSettingsCoreUI::StyleText(TitleText, View, ENorvaSettingsCoreUITextRole::Title, ENorvaSettingsCoreUIColorRole::Text);
	NorvaSettingsCoreUI::StyleText(MessageText, View, ENorvaSettingsCoreUITextRole::Body,
		ProblemText.IsEmpty() ? ENorvaSettingsCoreUIColorRole::TextMuted : ENorvaSettingsCoreUIColorRole::Danger);
	SetTopPadding(TitleText, Sizes.Space2 * D);
	SetTopPadding(MessageText, Sizes.Space3 * D);
	SetTopPadding(TimeoutBar, Sizes.Space5 * D);
	SetTopPadding(CancelPrompt, Sizes.Space4 * D);
	// The panel width depends on the theme's sizes and density too, so it is worked out again.
	OnAreaChanged();
}

void UNorvaSettingsKeyCaptureScreen::OnAreaChanged()
{
	// Without the size box of the default tree there is no width to set, and the layout is left
	// alone.
	if (!PanelBox)
	{
		return;
	}
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	const double X = AreaSize.X, Y = AreaSize.Y;
	double Width = Sizes.DialogWidth * D;
	if (X > 0.0)
	{
		// Leaves a Space5 margin on both sides. With a density of 1, a DialogWidth of 640 and a
		// Space5 of 24, an area 600 wide gives 552, and one 500 wide gives 452, which the next
		// step raises to 480.
		Width = FMath::Min(X - 2.0 * Sizes.Space5 * D, Width);
	}
	Width = FMath::Max(Width, 480.0 * D);
	FMargin Padding;
	// Over a screen that reports its content, the panel centres on that content.
	const TOptional<FSlateRect> Content = FindContentRectBelow();
	if (Content.IsSet() && X > 0.0 && Y > 0.0)
	{
		const FSlateRect& R = Content.GetValue();
		const double L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
		// Replaces the width from above, including its minimum: the panel is 48 narrower than the
		// content below, and never less than 0.
		Width = FMath::Max(Rt - L - 48.0, 0.0);
		// Slate moves a centred child by the left padding minus the right one, without halving the
		// difference, so half of each gap is used. In an area 1920 wide with content from 600 to
		// 1800, the paddings 300 and 60 move the centre from 960 to 1200, the middle of the
		// content. Top and bottom work the same way.
		Padding = FMargin(float(0.5 * FMath::Max(L, 0.0)), float(0.5 * FMath::Max(T, 0.0)), float(0.5 * FMath::Max(X - Rt, 0.0)),
			float(0.5 * FMath::Max(Y - B, 0.0)));
	}
	if (UOverlaySlot* BoxSlot = Cast<UOverlaySlot>(PanelBox->Slot))
	{
		BoxSlot->SetPadding(Padding);
	}
	PanelBox->SetWidthOverride(float(Width));
}

void UNorvaSettingsKeyCaptureScreen::PlayEnterAnimation()
{
	NorvaSettingsCoreUI::PlayModalEnterAnimation(Backdrop, Panel, GetThemeView());
}

// Texts -------------------------------------------------------------------------------------------

FText UNorvaSettingsKeyCaptureScreen::GetMessageText() const
{
	// A reason from Refuse takes the place of the hint, both on screen and in the narration.
	if (!ProblemText.IsEmpty())
	{
		return ProblemText;
	}
	return Column == ENorvaSettingsKeyColumn::Gamepad ? LOCTEXT("PadHint", "A button, a trigger or a stick direction.")
													  : LOCTEXT("KeyHint", "Any key, a mouse button or the mouse wheel.");
}

// Reads the stored key, not a pressed one: from the control row's slot with bUsesKeyRebind,
// otherwise from the setting's text. A missing row, an unavailable slot or text that does not
// parse all end as "no key".
FText UNorvaSettingsKeyCaptureScreen::GetCurrentKeyText() const
{
	const FText NoKey = LOCTEXT("SpokenNoKey", "no key");
	const UNorvaSettingsSubsystem* Subsystem = Settings.Get();
	if (!Subsystem)
	{
		return NoKey;
	}
	FKey Key;
	if (bUsesKeyRebind)
	{
		FNorvaSettingsControlRow Row;
		if (Subsystem->FindControlRow(MappingName, Row) && Row.GetSlot(Column).bAvailable)
		{
			Key = Row.GetSlot(Column).CurrentKey;
		}
	}
	else if (!NorvaSettings::ParseKeyText(Subsystem->GetValue(SettingTag), Key))
	{
		Key = FKey();
	}
	return Key.IsValid() ? NorvaSettingsCoreUI::GetSpokenKeyText(Key, Subsystem->GetGamepadFamily()) : NoKey;
}

void UNorvaSettingsKeyCaptureScreen::RefreshTexts()
{
	if (ActionText)
	{
		ActionText->SetText(ActionName);
	}
	if (TitleText)
	{
		TitleText->SetText(Column == ENorvaSettingsKeyColumn::Gamepad ? LOCTEXT("PressButton", "Press a button") : LOCTEXT("PressKey", "Press a key"));
	}
	if (MessageText)
	{
		MessageText->SetText(GetMessageText());
		NorvaSettingsCoreUI::StyleText(MessageText, GetThemeView(), ENorvaSettingsCoreUITextRole::Body,
			ProblemText.IsEmpty() ? ENorvaSettingsCoreUIColorRole::TextMuted : ENorvaSettingsCoreUIColorRole::Danger);
	}
	if (CancelPrompt)
	{
		const UNorvaSettingsSubsystem* Subsystem = Settings.Get();
		// The prompt follows the input method in use, not the column: a keyboard column opened
		// from a gamepad shows Gamepad_Special_Right.
		const bool bPad = Subsystem && Subsystem->GetInputMethod() == ENorvaSettingsCoreInputMethod::Gamepad;
		const ENorvaSettingsCoreGamepadFamily Family = Subsystem ? Subsystem->GetGamepadFamily() : ENorvaSettingsCoreGamepadFamily::Generic;
		CancelPrompt->SetPrompt(bPad ? EKeys::Gamepad_Special_Right : EKeys::Escape, LOCTEXT("Cancel", "Cancel"), NorvaSettingsCoreUI::ToGlyphFamily(Family));
	}
}

void UNorvaSettingsKeyCaptureScreen::Speak(const FText& Text) const
{
	UNorvaSettingsCoreUINarrationSubsystem::SpeakForWidget(this, Text, ENorvaSettingsCoreUINarrationClass::Interrupt);
}

void UNorvaSettingsKeyCaptureScreen::NarrateScreen()
{
	UNorvaSettingsCoreUINarrationSubsystem* Narration = UNorvaSettingsCoreUINarrationSubsystem::GetForWidget(this);
	const UNorvaSettingsSubsystem* Subsystem = Settings.Get();
	// Leaves before any text is built if nobody would hear it.
	if (!Narration || !Narration->IsNarrating() || !Subsystem)
	{
		return;
	}
	const bool bPad = Subsystem->GetInputMethod() == ENorvaSettingsCoreInputMethod::Gamepad;
	const FText CancelKey = NorvaSettingsCoreUI::GetSpokenKeyText(bPad ? EKeys::Gamepad_Special_Right : EKeys::Escape, Subsystem->GetGamepadFamily());
	const FText Line = NorvaSettingsCoreUINarrationPhrases::JoinSentences({ActionName,
		Column == ENorvaSettingsKeyColumn::Gamepad ? LOCTEXT("SpokenPressButton", "Press a button.") : LOCTEXT("SpokenPressKey", "Press a key."),
		GetMessageText(), FText::Format(LOCTEXT("SpokenCancel", "{0}, cancel."), CancelKey)});
	// Stays INDEX_NONE without a local player; otherwise it is the player's position in the game
	// instance's list.
	int32 PlayerIndex = INDEX_NONE;
	if (const ULocalPlayer* Player = GetOwningLocalPlayer(); Player && Player->GetGameInstance())
	{
		PlayerIndex = Player->GetGameInstance()->GetLocalPlayers().Find(const_cast<ULocalPlayer*>(Player));
	}
	Narration->Speak(Narration->AddPlayerPrefix(Line, PlayerIndex), ENorvaSettingsCoreUINarrationClass::Interrupt, PlayerIndex);
}

void UNorvaSettingsKeyCaptureScreen::SpeakKeyTaken(const FKey& Key)
{
	const UNorvaSettingsSubsystem* Subsystem = Settings.Get();
	const ENorvaSettingsCoreGamepadFamily Family = Subsystem ? Subsystem->GetGamepadFamily() : ENorvaSettingsCoreGamepadFamily::Generic;
	Speak(FText::Format(LOCTEXT("SpokenTaken", "{0}, {1}."), ActionName, NorvaSettingsCoreUI::GetSpokenKeyText(Key, Family)));
}

// Capture -----------------------------------------------------------------------------------------

UNorvaSettingsCoreUIDialog* UNorvaSettingsKeyCaptureScreen::GetSwapDialog() const { return SwapDialog.Get(); }

double UNorvaSettingsKeyCaptureScreen::Now() const { return Clock ? Clock() : FPlatformTime::Seconds(); }

FNorvaSettingsKeyRebind* UNorvaSettingsKeyCaptureScreen::GetKeyRebind() const
{
	const UNorvaSettingsSubsystem* Subsystem = Settings.Get();
	return Subsystem ? Subsystem->GetKeyRebind() : nullptr;
}

void UNorvaSettingsKeyCaptureScreen::OnShown()
{
	for (UWidget* Part : {static_cast<UWidget*>(Backdrop), static_cast<UWidget*>(Panel)})
	{
		if (Part)
		{
			Part->SetVisibility(ESlateVisibility::Visible);
		}
	}
	// The first showing starts the capture. Later ones come after OnCovered and listen again with
	// the full time, unless the capture has ended, as it has once the swap question is answered.
	if (!bStarted)
	{
		BeginCapture();
		return;
	}
	if (!bFinished)
	{
		if (InputProcessor)
		{
			InputProcessor->Activate();
		}
		RestartTimeout();
	}
}

// An active processor would swallow the keys meant for the screen on top, so listening stops here.
// The ticker keeps running, and TickCapture holds the timeout off while covered.
void UNorvaSettingsKeyCaptureScreen::OnCovered()
{
	for (UWidget* Part : {static_cast<UWidget*>(Backdrop), static_cast<UWidget*>(Panel)})
	{
		if (Part)
		{
			Part->SetVisibility(ESlateVisibility::Hidden);
		}
	}
	if (InputProcessor)
	{
		InputProcessor->Deactivate();
	}
}

void UNorvaSettingsKeyCaptureScreen::BeginCapture()
{
	bStarted = true;
	if (const UNorvaSettingsUIProjectSettings* Project = UNorvaSettingsUIProjectSettings::Get())
	{
		TimeoutSeconds = Project->GetKeyCaptureTimeoutSeconds();
	}
	// The callbacks hold the screen weakly, so they neither keep it alive nor run on it once it is
	// gone.
	TWeakObjectPtr<UNorvaSettingsKeyCaptureScreen> Weak(this);
	InputProcessor = MakeShared<FNorvaSettingsKeyCaptureInputProcessor>();
	InputProcessor->UserIndex = OwningPlayerIndex;
	// Keyboard and mouse events may carry another user's index, so a keyboard column takes them
	// from any user. A gamepad column listens to the owning player alone.
	InputProcessor->bAnyUserForKeyboard = Column == ENorvaSettingsKeyColumn::KeyboardMouse;
	InputProcessor->OnKey = [Weak](const FKey& Key) {
		if (UNorvaSettingsKeyCaptureScreen* Screen = Weak.Get())
		{
			Screen->HandleCapturedKey(Key);
		}
	};
	InputProcessor->OnCancel = [Weak] {
		if (UNorvaSettingsKeyCaptureScreen* Screen = Weak.Get())
		{
			Screen->CancelCapture();
		}
	};
	InputProcessor->Settings = Settings;
	// Comes after the fields above are set, since input can arrive from here on.
	InputProcessor->Activate();
	Deadline = Now() + TimeoutSeconds;
	UpdateTimeoutBar();
	// Ticks every 0.1 seconds, so a timeout can come that much late. Returning false removes the
	// ticker, also when the screen no longer exists.
	TickerHandle = FTSTicker::GetCoreTicker().AddTicker(TEXT("NorvaSettingsKeyCapture"), 0.1f, [Weak](float DeltaTime) {
		UNorvaSettingsKeyCaptureScreen* Screen = Weak.Get();
		return Screen && Screen->TickCapture(DeltaTime);
	});
	if (FSlateApplication::IsInitialized())
	{
		// Losing focus ends the capture like the cancel key does, while the processor's own
		// handler only forgets held keys.
		ActivationHandle = FSlateApplication::Get().OnApplicationActivationStateChanged().AddWeakLambda(this, [this](const bool bIsActive) {
			if (!bIsActive)
			{
				CancelCapture();
			}
		});
	}
}

void UNorvaSettingsKeyCaptureScreen::Refuse(const FText& Reason)
{
	// Set before RefreshTexts, which takes both the message and its colour from it.
	ProblemText = Reason;
	PlayThemeSound(ENorvaSettingsCoreUISoundRole::Error);
	RestartTimeout();
	RefreshTexts();
	Speak(ProblemText);
}

void UNorvaSettingsKeyCaptureScreen::HandleCapturedKey(const FKey& Key)
{
	UNorvaSettingsSubsystem* Subsystem = Settings.Get();
	// Keys that come after the end or during an open swap question are dropped, so one capture
	// cannot store two keys.
	if (bFinished || !Subsystem || SwapDialog.IsValid())
	{
		return;
	}
	// The processor sends cancel keys to OnCancel, so this holds for keys that reach the method
	// another way.
	if (FNorvaSettingsKeyCaptureInputProcessor::IsCancelKey(Key))
	{
		CancelCapture();
		return;
	}
	const FText KeyName = NorvaSettingsCore::GetKeyDisplayName(Key, Subsystem->GetGamepadFamily());
	if (bUsesKeyRebind)
	{
		FNorvaSettingsKeyRebind* Rebind = GetKeyRebind();
		if (!Rebind)
		{
			EndCancelled();
			return;
		}
		const FNorvaSettingsKeyCheckResult Result = Rebind->Finish(Key);
		// After Finish the rebind waits for a swap answer, is still active because the key was
		// refused, or has ended. Only the last case goes on to close the screen below.
		if (Rebind->IsAwaitingSwap())
		{
			ShowSwapQuestion(Result.Reason);
			return;
		}
		if (Rebind->IsActive())
		{
			Refuse(Result.Reason);
			return;
		}
		// Must come before RemoveFromStack, because OnClosed cancels the rebind of an unfinished
		// screen.
		bFinished = true;
		// Pressing the key the slot already has counts as success and sounds and speaks like a new
		// one.
		const bool bTaken = Result.Result == ENorvaSettingsKeyCheck::Accepted || Result.Result == ENorvaSettingsKeyCheck::Unchanged;
		PlayThemeSound(bTaken ? ENorvaSettingsCoreUISoundRole::Accept : ENorvaSettingsCoreUISoundRole::Error);
		RemoveFromStack();
		if (bTaken)
		{
			SpeakKeyTaken(Key);
		}
		return;
	}
	// Without a rebind there is no swap question: the key only has to be bindable and fit the
	// column, and then the setting decides.
	if (!NorvaSettings::IsBindableKey(Key) || !NorvaSettings::IsKeyForColumn(Key, Column))
	{
		Refuse(Column == ENorvaSettingsKeyColumn::Gamepad ? FText::Format(LOCTEXT("NotPadButton", "{0} is not a gamepad button."), KeyName)
														  : FText::Format(LOCTEXT("NotKeyboard", "{0} cannot be used here."), KeyName));
		return;
	}
	// The setting may still refuse the key: then it is not taken, and capturing goes on.
	if (!Subsystem->SetValue(SettingTag, NorvaSettings::KeyToText(Key)))
	{
		Refuse(FText::Format(LOCTEXT("NotKeyboard", "{0} cannot be used here."), KeyName));
		return;
	}
	bFinished = true;
	PlayThemeSound(ENorvaSettingsCoreUISoundRole::Accept);
	RemoveFromStack();
	SpeakKeyTaken(Key);
}

void UNorvaSettingsKeyCaptureScreen::ShowSwapQuestion(const FText& Reason)
{
	UNorvaSettingsCoreUIStackSubsystem* OwnStack = GetStack();
	// If the question cannot be asked, for lack of a stack or a dialog, the rebind is cancelled
	// instead of being left waiting for an answer.
	if (!OwnStack)
	{
		EndCancelled();
		return;
	}
	FNorvaSettingsCoreUIDialogOptions Options;
	Options.Title = LOCTEXT("SwapTitle", "Key already in use");
	Options.Message = FText::Format(LOCTEXT("SwapMessage", "{0} Swap the two keys?"), Reason);
	Options.ConfirmText = LOCTEXT("Swap", "Swap");
	Options.CancelText = LOCTEXT("SwapCancel", "Cancel");
	UNorvaSettingsCoreUIDialog* Dialog = OwnStack->ShowDialog(Options);
	if (!Dialog)
	{
		SwapDialog.Reset();
		EndCancelled();
		return;
	}
	// While this is valid, HandleCapturedKey drops keys and TickCapture does not time out.
	SwapDialog = Dialog;
	Dialog->OnDialogResultNative.AddWeakLambda(this, [this](ENorvaSettingsCoreUIDialogResult Result) {
		// Any result other than Confirmed counts as a no and leads to Cancel.
		HandleSwapAnswer(Result == ENorvaSettingsCoreUIDialogResult::Confirmed);
	});
}

void UNorvaSettingsKeyCaptureScreen::HandleSwapAnswer(bool bSwap)
{
	SwapDialog.Reset();
	// The capture may have ended while the dialog was open, for instance through lost focus. The
	// rebind was cancelled then, and a late yes must not confirm a swap.
	if (bFinished)
	{
		return;
	}
	bFinished = true;
	if (FNorvaSettingsKeyRebind* Rebind = GetKeyRebind())
	{
		if (bSwap)
		{
			Rebind->ConfirmSwap();
		}
		else
		{
			Rebind->Cancel();
		}
	}
	RemoveFromStack();
}

void UNorvaSettingsKeyCaptureScreen::EndCancelled()
{
	bFinished = true;
	// Without a rebind there is nothing to undo, since the setting is written only when a key is
	// taken.
	if (FNorvaSettingsKeyRebind* Rebind = bUsesKeyRebind ? GetKeyRebind() : nullptr)
	{
		Rebind->Cancel();
	}
	PlayThemeSound(ENorvaSettingsCoreUISoundRole::Back);
	RemoveFromStack();
}

void UNorvaSettingsKeyCaptureScreen::CancelCapture()
{
	if (!bFinished)
	{
		EndCancelled();
	}
}

bool UNorvaSettingsKeyCaptureScreen::HandleBack()
{
	CancelCapture();
	// Back counts as handled even when the capture has already ended.
	return true;
}

void UNorvaSettingsKeyCaptureScreen::EndByTimeout(bool bSpeak)
{
	if (bFinished)
	{
		return;
	}
	// Ends the capture first, so the spoken sentence names the key that stays after the rebind was
	// cancelled.
	EndCancelled();
	if (bSpeak)
	{
		Speak(FText::Format(LOCTEXT("SpokenTimeout", "No key pressed. {0} keeps {1}."), ActionName, GetCurrentKeyText()));
	}
}

void UNorvaSettingsKeyCaptureScreen::RestartTimeout()
{
	Deadline = Now() + TimeoutSeconds;
	UpdateTimeoutBar();
}

void UNorvaSettingsKeyCaptureScreen::UpdateTimeoutBar()
{
	// A timeout of zero or less would make the division below meaningless, so the bar is left as
	// it is.
	if (!TimeoutBar || TimeoutSeconds <= 0.f)
	{
		return;
	}
	const double Remaining = Deadline > 0.0 ? FMath::Max(Deadline - Now(), 0.0) : 0.0;
	// With 10 seconds in total and 4 left, the bar shows 0.4. Past the deadline it stays at 0.
	TimeoutBar->SetFraction(FMath::Clamp(float(Remaining / TimeoutSeconds), 0.f, 1.f));
}

bool UNorvaSettingsKeyCaptureScreen::TickCapture(float /*DeltaTime*/)
{
	if (bFinished)
	{
		return false;
	}
	// Keeps ticking without looking at the deadline while another screen is on top. The deadline
	// may pass meanwhile, which is why OnShown starts it anew.
	if (SwapDialog.IsValid() || (GetStack() && !IsTopScreen()))
	{
		return true;
	}
	UpdateTimeoutBar();
	if (Deadline > 0.0 && Now() >= Deadline)
	{
		EndByTimeout(true);
	}
	// EndByTimeout sets bFinished, so the ticker also stops in the tick that ran out of time.
	return !bFinished;
}

void UNorvaSettingsKeyCaptureScreen::StopListening()
{
	if (InputProcessor)
	{
		// Has to come before Reset: with a key still held, Slate's reference keeps the processor
		// alive until the release, and by then it must be inactive.
		InputProcessor->Deactivate();
		InputProcessor.Reset();
	}
	if (TickerHandle.IsValid())
	{
		FTSTicker::GetCoreTicker().RemoveTicker(TickerHandle);
		TickerHandle.Reset();
	}
	if (ActivationHandle.IsValid() && FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().OnApplicationActivationStateChanged().Remove(ActivationHandle);
	}
	// Cleared even when Slate is already gone and there was nothing to remove it from.
	ActivationHandle.Reset();
}

void UNorvaSettingsKeyCaptureScreen::OnClosed()
{
	StopListening();
	// Reached when the screen is closed from outside, with no key taken and no cancel. The rebind
	// is cancelled so that it does not stay active without a screen, and no sound is played.
	if (!bFinished)
	{
		bFinished = true;
		if (FNorvaSettingsKeyRebind* Rebind = bUsesKeyRebind ? GetKeyRebind() : nullptr)
		{
			Rebind->Cancel();
		}
	}
}

#undef LOCTEXT_NAMESPACE
