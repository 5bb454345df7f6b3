/*
 * Gives the highlight tests a target and a menu with nothing left to chance. The target answers
 * with whatever placement the test stored in it and counts how often it was asked, so a test can
 * move it, make it fail or check the calls. The menu builds one card of fixed-height rows and
 * keeps a pointer to that card, which ApplyTheme later colours and pads; the tree therefore has to
 * be built before a theme is applied.
 */
#pragma once
// A guide target whose placement the highlight tests set by hand, and a
// menu card of the pause menu's shape to highlight an entry of.

#include "Blueprint/WidgetTree.h"
#include "Components/Panels.h"
#include "CoreMinimal.h"
#include "Guide/NorvaLabGuideTarget.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"
#include "HighlightTestTypes.generated.h"

UCLASS()
class UHighlightTestTarget : public UNorvaLabGuideTarget
{
	GENERATED_BODY()

public:
	bool Resolve(const FNorvaLabConditionContext&, FNorvaLabTargetPlacement& OutPlacement) const override
	{
		// Failed calls count too. The counter is mutable because Resolve is const.
		++Resolves;
		if (bFound)
		{
			// Written only on success; when bFound is false the caller's placement keeps what it
			// held.
			OutPlacement = Placement;
		}
		return bFound;
	}

	FNorvaLabTargetPlacement Placement;
	bool bFound = true;
	mutable int32 Resolves = 0;
};

/** A centred card with a title and entry rows "Entry0" ... */
UCLASS()
class UHighlightTestMenu : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	void BuildDefaultWidgetTree() override
	{
		UOverlay* Root = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass(), FName("Root"));
		WidgetTree->RootWidget = Root;
		Card = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName("Card"));
		UOverlaySlot* CardSlot = Root->AddChildToOverlay(Card);
		CardSlot->SetHorizontalAlignment(HAlign_Center);
		CardSlot->SetVerticalAlignment(VAlign_Center);
		UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("Column"));
		Card->SetContent(Column);
		UNorvaSettingsCoreUIText* Title = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), FName("TitleText"));
		Title->SetRoles(ENorvaSettingsCoreUITextRole::Title, ENorvaSettingsCoreUIColorRole::Text);
		Title->SetText(INVTEXT("Paused"));
		NorvaSettingsCoreUI::AddToVerticalBox(Column, Title, FMargin(0.f, 0.f, 0.f, 16.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Fill);
		int32 Index = 0;
		for (const TCHAR* Label : {TEXT("Resume"), TEXT("Layout and Theme"), TEXT("Chapters"), TEXT("Input Tester"), TEXT("Main Menu")})
		{
			USizeBox* Entry = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName(*FString::Printf("Entry%d", Index++)));
			// With the 4 above and below, each row takes 52 + 4 + 4 = 60 of the column's height,
			// so the five rows take 300 under the title.
			Entry->SetWidthOverride(360.f);
			Entry->SetHeightOverride(52.f);
			UNorvaSettingsCoreUIText* Text = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass());
			Text->SetRoles(ENorvaSettingsCoreUITextRole::Label, ENorvaSettingsCoreUIColorRole::Text);
			Text->SetText(FText::FromString(Label));
			Cast<UPaddedPanelSlot>(Entry->SetContent(Text))->SetVerticalAlignment(VAlign_Center);
			NorvaSettingsCoreUI::AddToVerticalBox(Column, Entry, FMargin(0.f, 4.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
		}
	}
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override
	{
		NorvaSettingsCoreUI::StyleBorder(Card, View, ENorvaSettingsCoreUIRadius::Large, View.GetColor(ENorvaSettingsCoreUIColorRole::SurfaceRaised),
			FLinearColor::Transparent, 0.f);
		Card->SetPadding(FMargin(32.f));
	}

	// Set by BuildDefaultWidgetTree and used unchecked by ApplyTheme. UPROPERTY lets the garbage
	// collector see the reference, and Transient keeps it out of saved data.
	UPROPERTY(Transient)
	TObjectPtr<UBorder> Card;
};
