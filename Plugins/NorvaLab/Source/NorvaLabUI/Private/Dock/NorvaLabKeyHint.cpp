/*
 * Shows one key glyph with a caption beside it and keeps the glyph matched to the input device in
 * use. SetKey stores the hint and its label, then RefreshKey turns the hint into a key through
 * GetHintKey and passes it to the glyph with the right glyph family. NativeConstruct binds
 * RefreshKey to the device subsystem's change event, so a switch from keyboard to gamepad redraws
 * the key without a new SetKey call, and NativeDestruct undoes that binding.
 */
#include "Dock/NorvaLabKeyHint.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Panels.h"
#include "EnhancedInputSubsystems.h"
#include "Engine/LocalPlayer.h"
#include "Game/NorvaLabGameSettings.h"
#include "Glyphs/NorvaSettingsCoreUIGlyph.h"
#include "Glyphs/NorvaSettingsCoreUIGlyphTypes.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

namespace
{
/** The first key mapped to the pause action on the device; the fallback without one. */
FKey FindPauseKey(const ULocalPlayer* LocalPlayer, bool bGamepad)
{
	// Returned when the player, the input subsystem or the pause action is missing, and also when
	// the action is mapped only to keys of the other device.
	const FKey Fallback = bGamepad ? EKeys::Gamepad_Special_Right : EKeys::Escape;
	const UEnhancedInputLocalPlayerSubsystem* Input =
		LocalPlayer ? ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(LocalPlayer) : nullptr;
	const UInputAction* Pause = Input ? UNorvaLabGameSettings::LoadAction(UNorvaLabGameSettings::Get()->PauseAction) : nullptr;
	if (!Pause)
	{
		return Fallback;
	}
	for (const FKey& Mapped : Input->QueryKeysMappedToAction(Pause))
	{
		// Touch keys are not gamepad keys, so without the second test one could pass as a keyboard
		// key. With Gamepad_Special_Right and Escape mapped in that order, a keyboard player skips
		// the first and gets Escape.
		if (Mapped.IsGamepadKey() == bGamepad && !Mapped.IsTouch())
		{
			return Mapped;
		}
	}
	return Fallback;
}
} // namespace

namespace NorvaLabUI
{
FKey GetHintKey(ENorvaLabHintKey Hint, const ULocalPlayer* LocalPlayer, bool bGamepad)
{
	switch (Hint)
	{
	case ENorvaLabHintKey::Lab:
		return bGamepad ? EKeys::Gamepad_RightTrigger : EKeys::F6;
	case ENorvaLabHintKey::Accept:
		return bGamepad ? EKeys::GetGamepadAcceptKey() : EKeys::Enter;
	case ENorvaLabHintKey::Back:
		return bGamepad ? EKeys::GetGamepadBackKey() : EKeys::Escape;
	case ENorvaLabHintKey::Next:
		return bGamepad ? EKeys::Gamepad_FaceButton_Top : EKeys::Enter;
	// Only the pause key is read from the player's mappings; the cases above return fixed keys. An
	// unlisted value is treated as Pause.
	case ENorvaLabHintKey::Pause:
	default:
		return FindPauseKey(LocalPlayer, bGamepad);
	}
}
} // namespace NorvaLabUI

UNorvaLabKeyHint::~UNorvaLabKeyHint() = default;

void UNorvaLabKeyHint::BuildDefaultWidgetTree()
{
	SetVisibility(ESlateVisibility::HitTestInvisible);
	UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), TEXT("HintRow"));
	WidgetTree->RootWidget = Row;
	Glyph = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIGlyph>(UNorvaSettingsCoreUIGlyph::StaticClass(), TEXT("Glyph"));
	UNorvaSettingsCoreUIText* Text = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), TEXT("LabelText"));
	Text->SetRoles(ENorvaSettingsCoreUITextRole::Caption, ENorvaSettingsCoreUIColorRole::Text);
	LabelText = Text;
	NorvaSettingsCoreUI::AddToHorizontalBox(Row, Glyph, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
	NorvaSettingsCoreUI::AddToHorizontalBox(Row, LabelText, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
}

void UNorvaLabKeyHint::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	NorvaSettingsCoreUI::StyleText(LabelText, View, ENorvaSettingsCoreUITextRole::Caption, ENorvaSettingsCoreUIColorRole::Text, 1.f);
	if (UHorizontalBoxSlot* LabelSlot = LabelText ? Cast<UHorizontalBoxSlot>(LabelText->Slot) : nullptr)
	{
		LabelSlot->SetPadding(FMargin(View.GetSizes().Space2 * D, 0.f, 0.f, 0.f));
	}
	if (bTreeBuilt && Glyph)
	{
		// The key cap's text sits on the caption's line.
		const float Difference = NorvaSettingsCoreUI::GetBaselineDifference(
			View.GetFont(ENorvaSettingsCoreUITextRole::Caption), View.GetFont(ENorvaSettingsCoreUITextRole::KeyCap));
		// A render translation moves only the drawing, so the row's layout and the label stay
		// where they are.
		Glyph->SetRenderTranslation(FVector2D(0.0, double(Difference)));
	}
}

void UNorvaLabKeyHint::SetKey(ENorvaLabHintKey InHint, const FText& InLabel)
{
	Hint = InHint;
	// IdenticalTo compares identity, not letters, so an equal text built anew may be copied again.
	if (!Label.IdenticalTo(InLabel))
	{
		Label = InLabel;
	}
	if (LabelText)
	{
		LabelText->SetText(Label);
	}
	RefreshKey();
}

void UNorvaLabKeyHint::RefreshKey()
{
	const bool bGamepad = IsUsingGamepad();
	Key = NorvaLabUI::GetHintKey(Hint, GetOwningLocalPlayerOfWidget(), bGamepad);
	if (Glyph)
	{
		Glyph->SetKey(Key, bGamepad ? NorvaSettingsCoreUI::ToGlyphFamily(GetGamepadFamily()) : ENorvaSettingsCoreUIGlyphFamily::KeyboardMouse);
	}
}

void UNorvaLabKeyHint::NativeConstruct()
{
	Super::NativeConstruct();
	UNorvaSettingsCoreInputDeviceSubsystem* Devices = UNorvaSettingsCoreInputDeviceSubsystem::Get(GetOwningLocalPlayerOfWidget());
	// Construction can run again for the same widget. An unchanged subsystem keeps its binding, so
	// RefreshKey is not added twice; a different one is bound only after the old one is released.
	if (Devices != InputDevices.Get())
	{
		if (UNorvaSettingsCoreInputDeviceSubsystem* Old = InputDevices.Get())
		{
			Old->OnInputStateChanged.Remove(InputDevicesHandle);
		}
		InputDevicesHandle.Reset();
		InputDevices = Devices;
		if (Devices)
		{
			InputDevicesHandle = Devices->OnInputStateChanged.AddUObject(this, &UNorvaLabKeyHint::RefreshKey);
		}
	}
	else if (!Devices)
	{
		// Both are null here, perhaps because the weak pointer outlived its subsystem; a handle
		// left from that one has nothing to remove.
		InputDevicesHandle.Reset();
	}
	// Runs even when the binding was kept, since the player or device may differ from the last
	// refresh.
	RefreshKey();
}

void UNorvaLabKeyHint::NativeDestruct()
{
	if (UNorvaSettingsCoreInputDeviceSubsystem* Devices = InputDevices.Get())
	{
		Devices->OnInputStateChanged.Remove(InputDevicesHandle);
	}
	InputDevices.Reset();
	InputDevicesHandle.Reset();
	Super::NativeDestruct();
}
