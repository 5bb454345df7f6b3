/*
 * A clickable chip with a profile icon, the profile name and a hint for the key that opens it.
 * BuildDefaultWidgetTree lays out the parts, and ApplyTheme sets sizes, colours and the compact
 * form. The key hint follows the input device: NativeConstruct subscribes RefreshKey to the device
 * subsystem and NativeDestruct unsubscribes it. RefreshKey also runs after a theme change, so the
 * glyph matches the current state at both points.
 */
#include "Profiles/NorvaSettingsProfileChip.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Border.h"
#include "Components/HorizontalBox.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/SizeBox.h"
#include "Glyphs/NorvaSettingsCoreUIGlyph.h"
#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsProfileChip"

UNorvaSettingsProfileChip::UNorvaSettingsProfileChip() { bClickable = true; }

void UNorvaSettingsProfileChip::BuildDefaultWidgetTree()
{
	HeightBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), NAME_None);
	WidgetTree->RootWidget = HeightBox;
	Box = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("Box"));
	// The border takes pointer hits itself, so the area between the icon, name and glyph also
	// belongs to the chip.
	Box->SetVisibility(ESlateVisibility::Visible);
	Box->SetVerticalAlignment(VAlign_Center);
	HeightBox->AddChild(Box);
	UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), NAME_None);
	Box->SetContent(Row);

	ProfileIcon = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIIcon>(UNorvaSettingsCoreUIIcon::StaticClass(), FName("ProfileIcon"));
	ProfileIcon->SetIcon(ENorvaSettingsCoreUIIcon::Profile);
	NorvaSettingsCoreUI::AddToHorizontalBox(Row, ProfileIcon, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Center);
	NameBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), NAME_None);
	// The name's slot fills what the icon and glyph leave over, while ApplyTheme caps the box at
	// 240 units times density. A longer name ends in an ellipsis instead of pushing the glyph out.
	NorvaSettingsCoreUI::AddToHorizontalBox(Row, NameBox, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Center);
	UNorvaSettingsCoreUIText* Name = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), FName("NameText"));
	Name->SetTextOverflowPolicy(ETextOverflowPolicy::Ellipsis);
	Name->SetClipping(EWidgetClipping::OnDemand);
	NameBox->AddChild(Name);
	NameText = Name;
	KeyGlyph = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIGlyph>(UNorvaSettingsCoreUIGlyph::StaticClass(), FName("KeyGlyph"));
	NorvaSettingsCoreUI::AddToHorizontalBox(Row, KeyGlyph, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Center);
}

void UNorvaSettingsProfileChip::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	if (HeightBox)
	{
		HeightBox->SetHeightOverride(Sizes.ControlHeight * D);
	}
	if (Box)
	{
		// The fill depends on bHovered at the time of the call, so a hover change becomes visible
		// when the theme is applied again.
		NorvaSettingsCoreUI::StyleBorder(Box, View, ENorvaSettingsCoreUIRadius::Small,
			bHovered ? View.GetColor(ENorvaSettingsCoreUIColorRole::HoverFill) : FLinearColor::Transparent,
			View.GetColor(ENorvaSettingsCoreUIColorRole::OutlineStrong), 1.f);
		Box->SetPadding(FMargin(Sizes.Space3 * D, 0.f));
	}
	if (ProfileIcon)
	{
		ProfileIcon->SetSize(24.f);
		ProfileIcon->SetColorRole(ENorvaSettingsCoreUIColorRole::Text);
	}
	NorvaSettingsCoreUI::StyleText(NameText, View, ENorvaSettingsCoreUITextRole::Caption, ENorvaSettingsCoreUIColorRole::Text);
	if (NameBox)
	{
		NameBox->SetMaxDesiredWidth(240.f * D);
		// Compact form hides the whole box and not just the text, so its left padding disappears
		// too. DescribeForNarration still speaks the name, since it reads ProfileName and not the
		// widget.
		NameBox->SetVisibility(bCompact ? ESlateVisibility::Collapsed : ESlateVisibility::SelfHitTestInvisible);
		if (UHorizontalBoxSlot* NameSlot = Cast<UHorizontalBoxSlot>(NameBox->Slot))
		{
			NameSlot->SetPadding(FMargin(Sizes.Space2 * D, 0.f, 0.f, 0.f));
		}
	}
	if (UHorizontalBoxSlot* GlyphSlot = KeyGlyph ? Cast<UHorizontalBoxSlot>(KeyGlyph->Slot) : nullptr)
	{
		GlyphSlot->SetPadding(FMargin((bCompact ? Sizes.Space2 : Sizes.Space3) * D, 0.f, 0.f, 0.f));
	}
	RefreshKey();
}

// Returns an invalid key when no hint should show, which RefreshKey turns into a collapsed glyph.
// Touch and mouse pointer are tested first, because a player using either has no need of a key;
// otherwise the choice is between the gamepad and keyboard keys. A hint key that was left unset
// hides the glyph in the same way.
FKey UNorvaSettingsProfileChip::GetShownKey() const
{
	if (IsUsingTouch())
	{
		return FKey();
	}
	if (const UNorvaSettingsCoreInputDeviceSubsystem* Devices = InputDevices.Get(); Devices && Devices->IsUsingMousePointer())
	{
		return FKey();
	}
	return IsUsingGamepad() ? GamepadHintKey : KeyboardHintKey;
}

void UNorvaSettingsProfileChip::RefreshKey()
{
	if (!KeyGlyph)
	{
		return;
	}
	const FKey Key = GetShownKey();
	// The gamepad family is passed along with the key, so the same key can get the glyph that
	// suits the connected controller.
	KeyGlyph->SetKeyForGamepad(Key, GetGamepadFamily());
	KeyGlyph->SetVisibility(Key.IsValid() ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
}

void UNorvaSettingsProfileChip::NativeConstruct()
{
	Super::NativeConstruct();
	UNorvaSettingsCoreInputDeviceSubsystem* Devices = UNorvaSettingsCoreInputDeviceSubsystem::Get(GetOwningLocalPlayer());
	// Construction can happen more than once for the same widget. Comparing with the remembered
	// subsystem avoids a second subscription, which would run RefreshKey twice per change and
	// leave one handle lost. If the owning player's subsystem differs, the old subscription is
	// removed before the new one is stored.
	if (Devices != InputDevices.Get())
	{
		if (UNorvaSettingsCoreInputDeviceSubsystem* Old = InputDevices.Get())
		{
			Old->OnInputStateChanged.Remove(InputStateHandle);
		}
		InputDevices = Devices;
		InputStateHandle = Devices ? Devices->OnInputStateChanged.AddUObject(this, &UNorvaSettingsProfileChip::RefreshKey) : FDelegateHandle();
	}
	// Needed even when the subscription did not change, because the device may have switched
	// before this widget began to listen.
	RefreshKey();
}

void UNorvaSettingsProfileChip::NativeDestruct()
{
	if (UNorvaSettingsCoreInputDeviceSubsystem* Devices = InputDevices.Get())
	{
		Devices->OnInputStateChanged.Remove(InputStateHandle);
	}
	// Clearing the remembered subsystem matters for reuse: the next NativeConstruct then sees a
	// difference and subscribes again. If it were kept, the comparison there would match and the
	// hint would stop following the device.
	InputDevices.Reset();
	InputStateHandle.Reset();
	Super::NativeDestruct();
}

void UNorvaSettingsProfileChip::HandleClicked()
{
	PlayThemeSound(ENorvaSettingsCoreUISoundRole::Accept);
	OnClicked.Broadcast();
}

void UNorvaSettingsProfileChip::DescribeForNarration(FNorvaSettingsCoreUINarrationItem& OutItem) const
{
	// The name is spoken with a fixed prefix, so a profile called Anna is announced as "Profiles,
	// Anna" and not as a bare name.
	OutItem.Name = FText::Format(LOCTEXT("Narration", "Profiles, {0}"), ProfileName);
	OutItem.Role = ENorvaSettingsCoreUINarrationRole::Button;
}

#undef LOCTEXT_NAMESPACE
