#pragma once
// The engine panel opened as a screen of its own when the view is too small
// for it in the dock: the event graph in its narrow, medium or wide form by
// the width the screen gets, the value card beside or under the graph's
// cards, and the guide's buttons in the title line.

#include "CoreMinimal.h"
#include "Screens/NorvaLabPanelScreen.h"
#include "NorvaLabDockPanelScreen.generated.h"

class UNorvaLabEventGraph;
class UNorvaLabNodeCard;
class UNorvaSettingsCoreUIButton;
class UNorvaSettingsCoreUIList;
struct FNorvaLabEventRecord;

/** The panel screen's widths and the graph's form for one area. */
struct FNorvaLabPanelScreenLayout
{
	float Width = 0.f;
	/** Horizontal inset of the content. */
	float Margin = 0.f;
	/** The width handed to the graph. */
	float ContentWidth = 0.f;
	/** 0 narrow, 1 medium, 2 wide. */
	uint8 Form = 2;
};

UCLASS()
class UNorvaLabDockPanelScreen : public UNorvaLabPanelScreen
{
	GENERATED_BODY()

public:
	/** The guide's buttons for the title line; nothing is rebuilt while they stay the same. */
	void RefreshTitleButtons();
	/** The focused item's value card as the graph's side widget, or none. */
	void RefreshValueCard();
	void HandleTitleButtonClicked(FName Id);

	static FNorvaLabPanelScreenLayout ComputeLayout(const FVector2D& InAreaSize, const FNorvaSettingsCoreUIThemeView& View);

	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;
	UWidget* GetFocusTarget() const override;
	FText GetPanelTitle() const override;
	void BuildPanelContent(UVerticalBox* InContent) override;
	float GetPanelWidth(const FNorvaSettingsCoreUIThemeView& View) const override;
	float GetTitleActionsWidth(const FNorvaSettingsCoreUIThemeView& View, float InnerWidth) const override;

	UNorvaLabEventGraph* GetGraph() const { return Graph; }
	UNorvaLabNodeCard* GetValueCard() const { return ValueCard; }
	const TArray<UNorvaSettingsCoreUIButton*>& GetTitleButtons() const { return TitleButtons; }
	/** The title button of the guide's choice id; null when there is none. */
	UNorvaSettingsCoreUIButton* FindTitleButton(FName Id) const;
	const FNorvaLabPanelScreenLayout& GetLayout() const { return Layout; }

protected:
	void NativeDestruct() override;

private:
	void HandleEventRecorded(const FNorvaLabEventRecord& Record);
	/** Title buttons down to the graph's Copy button, and Copy up to the first of them. */
	void LinkNavigation();

	UPROPERTY(Transient) UNorvaSettingsCoreUIList* Scroll = nullptr;
	UPROPERTY(Transient) USizeBox* GraphBox = nullptr;
	UPROPERTY(Transient) UNorvaLabEventGraph* Graph = nullptr;
	UPROPERTY(Transient) UNorvaLabNodeCard* ValueCard = nullptr;
	UPROPERTY(Transient) TArray<UNorvaSettingsCoreUIButton*> TitleButtons;

	/** (Id, label) of the title buttons built last. */
	TArray<TPair<FName, FString>> TitleSignature;
	FNorvaLabPanelScreenLayout Layout;

	FDelegateHandle CardsChangedHandle;
	FDelegateHandle RecordedHandle;
	FDelegateHandle GuideChangedHandle;
};
