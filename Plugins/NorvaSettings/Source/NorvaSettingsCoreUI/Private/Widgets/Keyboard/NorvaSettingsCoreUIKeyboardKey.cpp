/*
 * Shows one key of the keyboard and reports to its owner when it is activated or focused. The
 * owner gives it a kind, text and size; nearly every change of state then calls RefreshTheme, and
 * ApplyTheme draws the key from the stored fields. The key edits no text itself: accepting it only
 * broadcasts OnKeyActivated. For a move by direction it asks NeighbourFinder, which the owner must
 * set, and it holds the focus if no neighbour is found.
 */
#include "Widgets/Keyboard/NorvaSettingsCoreUIKeyboardKey.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Border.h"
#include "Components/HorizontalBox.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/Overlay.h"
#include "Components/OverlaySlot.h"
#include "Components/SizeBox.h"
#include "Components/TextBlock.h"
#include "Glyphs/NorvaSettingsCoreUIGlyph.h"
#include "NorvaSettingsCoreUITweens.h"
#include "Widgets/NorvaSettingsCoreUIFocusFrame.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"
#include "Widgets/NorvaSettingsCoreUIWidgetHelpers.h"

UNorvaSettingsCoreUIKeyboardKey::UNorvaSettingsCoreUIKeyboardKey()
{
	SetIsFocusable(true);
	bClickable = true;
	SetVisibility(ESlateVisibility::Visible);
}

void UNorvaSettingsCoreUIKeyboardKey::BuildDefaultWidgetTree()
{
	SizeBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("KeySize"));
	WidgetTree->RootWidget = SizeBox;
	UOverlay* Layers = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass());
	SizeBox->SetContent(Layers);
	Background = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("Background"));
	Background->SetHorizontalAlignment(HAlign_Center);
	Background->SetVerticalAlignment(VAlign_Center);
	FocusFrame = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIFocusFrame>(UNorvaSettingsCoreUIFocusFrame::StaticClass(), FName("FocusFrame"));
	FocusFrame->SetRadius(ENorvaSettingsCoreUIRadius::Small);
	// Later children of an overlay are drawn over earlier ones, so the frame has to come after the
	// background.
	for (UWidget* Child : {static_cast<UWidget*>(Background.Get()), static_cast<UWidget*>(FocusFrame.Get())})
	{
		UOverlaySlot* Slot = Layers->AddChildToOverlay(Child);
		Slot->SetPadding(FMargin(0.f));
		Slot->SetHorizontalAlignment(HAlign_Fill);
		Slot->SetVerticalAlignment(VAlign_Fill);
	}
	UHorizontalBox* Content = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName("KeyContent"));
	Background->SetContent(Content);
	LabelText = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), FName("LabelText"));
	LabelText->SetJustification(ETextJustify::Center);
	Glyph = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIGlyph>(UNorvaSettingsCoreUIGlyph::StaticClass(), FName("Glyph"));
	Glyph->SetVisibility(ESlateVisibility::Collapsed);
	NorvaSettingsCoreUI::AddToHorizontalBox(Content, LabelText, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Center, VAlign_Center);
	NorvaSettingsCoreUI::AddToHorizontalBox(Content, Glyph, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Center, VAlign_Center);
}

// BaseCharacter keeps the character as given, while Character is what the key shows and types and
// changes later with the letter case.
void UNorvaSettingsCoreUIKeyboardKey::Setup(ENorvaSettingsCoreUIKeyboardKeyKind InKind, const FString& InCharacter, const FText& InLabel,
	const FKey& InGlyphKey)
{
	Kind = InKind;
	BaseCharacter = InCharacter;
	Character = InCharacter;
	Label = InLabel;
	GlyphKey = InGlyphKey;
	RefreshTheme();
}

// The size arrives with the density scale already in it, so ApplyTheme uses it unscaled.
void UNorvaSettingsCoreUIKeyboardKey::SetKeySize(float InWidth, float InHeight)
{
	KeyWidth = InWidth;
	KeyHeight = InHeight;
	RefreshTheme();
}

void UNorvaSettingsCoreUIKeyboardKey::SetCharacter(const FString& InCharacter)
{
	if (NorvaSettingsCoreUI::SetIfChanged(Character, InCharacter))
	{
		RefreshTheme();
	}
}

void UNorvaSettingsCoreUIKeyboardKey::SetActive(bool bInActive)
{
	if (NorvaSettingsCoreUI::SetIfChanged(bActive, bInActive))
	{
		RefreshTheme();
	}
}

// Used for every way of pressing the key. The short scale effect is left out when the theme's
// motion scale is zero. The broadcast comes last, so nothing here touches the key after the
// listeners have acted.
void UNorvaSettingsCoreUIKeyboardKey::Activate()
{
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	if (View.MotionScale > 0.f)
	{
		FNorvaSettingsCoreUITweens::TweenScale(this, 0.98f, 1.f, View.GetMotion().DurationFast, View.GetMotion().EaseMove);
	}
	OnKeyActivated.Broadcast(this);
}

// The role tells the keyboard how to speak: None for a character gives just the letter, in the
// case now shown, and Button adds the role word.
void UNorvaSettingsCoreUIKeyboardKey::DescribeForNarration(FNorvaSettingsCoreUINarrationItem& OutItem) const
{
	if (Kind == ENorvaSettingsCoreUIKeyboardKeyKind::Character)
	{
		OutItem.Name = FText::FromString(Character);
		OutItem.Role = ENorvaSettingsCoreUINarrationRole::None;
	}
	else
	{
		OutItem.Name = Label;
		OutItem.Role = ENorvaSettingsCoreUINarrationRole::Button;
	}
}

void UNorvaSettingsCoreUIKeyboardKey::NativeOnAddedToFocusPath(const FFocusEvent& InFocusEvent)
{
	Super::NativeOnAddedToFocusPath(InFocusEvent);
	// Set before the refresh and the broadcast, because ApplyTheme reads it for the focus look.
	bFocused = true;
	if (NorvaSettingsCoreUI::IsUserFocusCause(InFocusEvent.GetCause()))
	{
		PlayThemeSound(ENorvaSettingsCoreUISoundRole::Navigate);
	}
	RefreshTheme();
	OnKeyFocused.Broadcast(this);
}

void UNorvaSettingsCoreUIKeyboardKey::NativeOnRemovedFromFocusPath(const FFocusEvent& InFocusEvent)
{
	Super::NativeOnRemovedFromFocusPath(InFocusEvent);
	// The keyboard's held Delete depends on this flag: once no key has it set, the repeat ends.
	bFocused = false;
	RefreshTheme();
}

FNavigationReply UNorvaSettingsCoreUIKeyboardKey::NativeOnNavigation(const FGeometry& MyGeometry, const FNavigationEvent& InNavigationEvent,
	const FNavigationReply& InDefaultReply)
{
	const EUINavigation Direction = InNavigationEvent.GetNavigationType();
	// Only the four directions are kept inside the keyboard; moves such as next and previous
	// follow the base class.
	if (Direction != EUINavigation::Left && Direction != EUINavigation::Right && Direction != EUINavigation::Up && Direction != EUINavigation::Down)
	{
		return Super::NativeOnNavigation(MyGeometry, InNavigationEvent, InDefaultReply);
	}
	// Focus never leaves the keyboard by direction: past an edge it stays where it is.
	UNorvaSettingsCoreUIKeyboardKey* Next = NeighbourFinder ? NeighbourFinder(this, Direction) : nullptr;
	const TSharedPtr<SWidget> NextWidget = Next ? Next->GetCachedWidget() : nullptr;
	// Stop is also the answer when the neighbour has no Slate widget yet.
	return NextWidget ? FNavigationReply::Explicit(NextWidget) : FNavigationReply::Stop();
}

FReply UNorvaSettingsCoreUIKeyboardKey::NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
	// Holding the accept button types one character, as its repeats are not taken here. Keys not
	// handled at this point can go on up to the keyboard and its shortcuts.
	if (!InKeyEvent.IsRepeat() && NorvaSettingsCoreUI::GetNavigationAction(InKeyEvent) == EUINavigationAction::Accept)
	{
		Activate();
		return FReply::Handled();
	}
	return Super::NativeOnKeyDown(InGeometry, InKeyEvent);
}

FReply UNorvaSettingsCoreUIKeyboardKey::NativeOnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
	// Hovering moves the real focus, so pointer and gamepad share one current key. The bFocused
	// test avoids asking again on each mouse move.
	if (!bFocused && ShouldHoverMoveFocus(this, InMouseEvent))
	{
		FocusForPlayer(this, EFocusCause::Mouse);
	}
	return Super::NativeOnMouseMove(InGeometry, InMouseEvent);
}

// Draws the whole key from its fields, so it can run at any time and in any state. For the
// colours, active goes before focused, and focused before hovered: a Shift key that is on keeps
// its accent fill even with the focus, which then shows only by the frame.
void UNorvaSettingsCoreUIKeyboardKey::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	using ERole = ENorvaSettingsCoreUIColorRole;
	const float S = View.DensityScale;
	if (SizeBox)
	{
		SizeBox->SetWidthOverride(KeyWidth);
		SizeBox->SetHeightOverride(KeyHeight);
	}
	// Touch input shows neither focus nor hover.
	const bool bTouch = IsUsingTouch();
	const bool bShowFocus = (bFocused || bHighlighted) && !bTouch;
	ERole Fill = ERole::Surface;
	ERole LabelColor = ERole::Text;
	if (bActive)
	{
		Fill = ERole::Accent;
		LabelColor = ERole::OnAccent;
	}
	else if (bShowFocus)
	{
		Fill = View.GetFocusedFillRole();
		LabelColor = View.GetFocusedTextRole(ERole::Text);
	}
	else if (bHovered && !bTouch)
	{
		Fill = ERole::HoverFill;
	}
	const float Hairline = FMath::Max(1.f, View.GetShape().HairlineWidth);
	NorvaSettingsCoreUI::StyleBorder(Background, View, ENorvaSettingsCoreUIRadius::Small, View.GetColor(Fill), View.GetColor(ERole::OutlineStrong), Hairline);
	if (FocusFrame)
	{
		FocusFrame->SetFocusShown(bShowFocus);
	}
	const bool bCharacterKey = Kind == ENorvaSettingsCoreUIKeyboardKeyKind::Character;
	const ENorvaSettingsCoreUITextRole LabelRole = bCharacterKey ? ENorvaSettingsCoreUITextRole::Label : ENorvaSettingsCoreUITextRole::Caption;
	if (LabelText)
	{
		LabelText->SetText(bCharacterKey ? FText::FromString(Character) : Label);
		NorvaSettingsCoreUI::StyleText(LabelText, View, LabelRole, LabelColor, 1.f);
	}
	if (!Glyph)
	{
		return;
	}
	// The gamepad hint shows only where it fits beside the label.
	bool bGlyph = !bCharacterKey && GlyphKey.IsValid() && KeyWidth >= 100.f && IsUsingGamepad();
	float GlyphPadding = View.GetSizes().Space2 * S;
	// The key must be set before GetGlyphWidth is asked below, since the width belongs to the
	// glyph now set. An invalid key goes in when no hint is wanted.
	Glyph->SetKeyForGamepad(bGlyph ? GlyphKey : FKey(), GetGamepadFamily());
	if (bGlyph)
	{
		// The same font role as the label of a function key, so the measured width matches the
		// text drawn.
		const FSlateFontInfo Caption = View.GetFont(ENorvaSettingsCoreUITextRole::Caption);
		const float Inner = KeyWidth - 2.f * View.GetSizes().Space1 * S - 2.f * Hairline;
		const float LabelWidth = NorvaSettingsCoreUI::MeasureTextWidth(Label, Caption);
		const float GlyphWidth = Glyph->GetGlyphWidth(View);
		// Tries the wide padding first, then the narrow one, and then gives up the hint. Say 100
		// is free, the label takes 70 and the glyph 24: padding 8 needs 102 and fails, padding 4
		// needs 98 and the hint stays.
		if (LabelWidth + GlyphPadding + GlyphWidth > Inner)
		{
			GlyphPadding = View.GetSizes().Space1 * S;
			bGlyph = LabelWidth + GlyphPadding + GlyphWidth <= Inner;
		}
	}
	if (UHorizontalBoxSlot* Slot = Cast<UHorizontalBoxSlot>(Glyph->Slot))
	{
		Slot->SetPadding(FMargin(GlyphPadding, 0.f, 0.f, 0.f));
	}
	// Collapsed rather than hidden, so that an absent hint takes no room and the label stays
	// centred.
	Glyph->SetVisibility(bGlyph ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
}
