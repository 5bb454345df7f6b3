/*
 * Shows the hint for the pause key, followed by a sentence on what to pick in the menu.
 * BuildDefaultWidgetTree makes the widgets, NativeConstruct passes on the player and fills in the
 * text, and ApplyTheme sets the colours and the sizes that depend on density.
 */
#include "Guide/NorvaLabStartNote.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Panels.h"
#include "Dock/NorvaLabKeyHint.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

#define LOCTEXT_NAMESPACE "NorvaLabStartNote"

// The text is read from the guide at this moment, so a change in guide progress shows only after
// another call.
void UNorvaLabStartNote::Refresh()
{
	if (NoteText)
	{
		NoteText->SetText(GetNoteText());
	}
}

// Starts in lower case because the key hint stands in front of it; the spoken note also puts the
// key's name first. Without a chapter number above 0 the text falls back to starting the guide.
FText UNorvaLabStartNote::GetNoteText() const
{
	UNorvaLabGuideSubsystem* Guide = UNorvaLabGuideSubsystem::Get(GetOwningLocalPlayerOfWidget());
	if (Guide && Guide->CanContinue())
	{
		const int32 Chapter = Guide->GetContinueChapterNumber();
		if (Chapter > 0)
		{
			return FText::Format(LOCTEXT("Continue", "opens the menu. Pick Continue Guide there to go on with chapter {0}."), FText::AsNumber(Chapter));
		}
	}
	return LOCTEXT("Start", "opens the menu. Pick Start Guide there for a guided tour.");
}

void UNorvaLabStartNote::NativeConstruct()
{
	Super::NativeConstruct();
	if (KeyHint)
	{
		KeyHint->SetOwningPlayerIndex(OwningPlayerIndex);
	}
	Refresh();
}

void UNorvaLabStartNote::BuildDefaultWidgetTree()
{
	// Lets the pointer through to whatever lies behind the note.
	SetVisibility(ESlateVisibility::HitTestInvisible);
	WidthBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), TEXT("NoteWidth"));
	WidgetTree->RootWidget = WidthBox;
	Plate = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), TEXT("NotePlate"));
	WidthBox->SetContent(Plate);
	UHorizontalBox* Row = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), TEXT("NoteRow"));
	Plate->SetContent(Row);

	KeyHint = WidgetTree->ConstructWidget<UNorvaLabKeyHint>(UNorvaLabKeyHint::StaticClass(), TEXT("NoteKey"));
	KeyHint->SetKey(ENorvaLabHintKey::Pause, FText::GetEmpty());
	UNorvaSettingsCoreUIText* Text = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), TEXT("NoteText"));
	Text->SetRoles(ENorvaSettingsCoreUITextRole::Label, ENorvaSettingsCoreUIColorRole::Text);
	Text->SetAutoWrapText(true);
	NoteText = Text;
	NorvaSettingsCoreUI::AddToHorizontalBox(Row, KeyHint, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
	// The key takes its own size and the text fills the rest, which gives it a width to wrap in.
	// The gap between them is 0 here, since ApplyTheme sets it by density.
	NorvaSettingsCoreUI::AddToHorizontalBox(Row, NoteText, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Center);
}

void UNorvaLabStartNote::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	if (Plate)
	{
		const FLinearColor Outline = View.bHighContrast ? View.GetColor(ENorvaSettingsCoreUIColorRole::Outline) : FLinearColor::Transparent;
		NorvaSettingsCoreUI::StyleBorder(Plate, View, ENorvaSettingsCoreUIRadius::Large,
			View.GetColorWithOpacity(ENorvaSettingsCoreUIColorRole::SurfaceRaised, 0.94f), Outline, View.bHighContrast ? 2.f : 0.f);
	}
	NorvaSettingsCoreUI::StyleText(NoteText, View, ENorvaSettingsCoreUITextRole::Label, ENorvaSettingsCoreUIColorRole::Text, 1.f);
	if (!bTreeBuilt)
	{
		return;
	}
	if (WidthBox)
	{
		// At a density of 1.5 the note asks for at most 1080 units of width.
		WidthBox->SetMaxDesiredWidth(720.f * D);
	}
	if (Plate)
	{
		Plate->SetPadding(FMargin(24.f * D, 16.f * D, 24.f * D, 16.f * D));
	}
	if (UHorizontalBoxSlot* TextSlot = NoteText ? Cast<UHorizontalBoxSlot>(NoteText->Slot) : nullptr)
	{
		TextSlot->SetPadding(FMargin(View.GetSizes().Space2 * D, 0.f, 0.f, 0.f));
	}
}

#undef LOCTEXT_NAMESPACE
