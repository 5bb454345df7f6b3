#pragma once
// A card in the manner of a node of a visual scripting graph: a header with
// icon, title, category, repeat badge and delegate pin; an exec row; a row
// per pin with its icon, label and value; label lines. It shows an event
// record with its catalog card, or a value node with a scope line. Accept
// and a click expand it: each pin label then names its family.

#include "CoreMinimal.h"
#include "Events/NorvaLabCardSource.h"
#include "Events/NorvaLabEventRecord.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaLabNodeCard.generated.h"

class UBorder;
class USizeBox;
class UTextBlock;
class UVerticalBox;
class UNorvaLabPinIcon;
class UNorvaSettingsCoreUIFocusFrame;
class UNorvaSettingsCoreUIText;

struct FNorvaLabNodeCardPin
{
	FName Name;
	FText Label;
	FString Value;
	ENorvaLabPinFamily Family = ENorvaLabPinFamily::String;
	bool bInput = false;
};

/** A pin whose value is a dotted path, fitted by its own rules. */
struct FNorvaLabNodeCardPathValue
{
	/** Index into PinBoxes. */
	int32 RowIndex = 0;
	FText Label;
	FString Value;
};

UCLASS()
class UNorvaLabNodeCard : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	UNorvaLabNodeCard();

	/** Fills the card from a record and its catalog card (may be null). */
	void SetRecord(const FNorvaLabEventRecord& Record, const FNorvaLabCard* Card, bool bInActive);
	/** Fills the card from a value node and its catalog card (may be null), with its scope line. */
	void SetValueNode(const FNorvaLabValueNode& Node, const FNorvaLabCard* Card);
	/** Shows or hides the family after each pin label. */
	void SetExpanded(bool bInExpanded);
	/** Header, badge, icons and rows from the plain fields, then the theme again. */
	void Rebuild();

	// Host settings.
	void SetMaxPins(int32 InMaxPins);
	void SetWidth(float InWidth);
	void SetAllowGrow(bool bInAllowGrow);
	void SetValueCard(bool bInValueCard);

	void DescribeForNarration(FNorvaSettingsCoreUINarrationItem& OutItem) const override;
	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;
	void HandleClicked() override;

	/** The pin's label, with its family's name after it while expanded. */
	FText GetPinLabel(const FNorvaLabNodeCardPin& Pin) const;
	/** The card's width for the density scale: Width, else the default of its form. */
	float GetCardWidth(float DensityScale) const;

	UPROPERTY(BlueprintReadOnly) UBorder* Body = nullptr;
	UPROPERTY(BlueprintReadOnly) UBorder* Header = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIText* TitleText = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIText* CategoryText = nullptr;
	UPROPERTY(Transient) USizeBox* WidthBox = nullptr;
	UPROPERTY(Transient) USizeBox* HeaderBox = nullptr;
	UPROPERTY(Transient) UBorder* Stripe = nullptr;
	UPROPERTY(Transient) UBorder* Outline = nullptr;
	UPROPERTY(Transient) UNorvaLabPinIcon* NodeIcon = nullptr;
	UPROPERTY(Transient) UBorder* Badge = nullptr;
	UPROPERTY(Transient) UTextBlock* BadgeText = nullptr;
	UPROPERTY(Transient) UNorvaLabPinIcon* DelegatePin = nullptr;
	UPROPERTY(Transient) UVerticalBox* Rows = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIFocusFrame* FocusFrame = nullptr;
	/** Every value and wrap text (monospaced). */
	UPROPERTY(Transient) TArray<UTextBlock*> MonoTexts;
	UPROPERTY(Transient) TArray<USizeBox*> LineBoxes;
	UPROPERTY(Transient) USizeBox* ExecBox = nullptr;
	UPROPERTY(Transient) TArray<USizeBox*> PinBoxes;
	/** One wrap row per pin row. */
	UPROPERTY(Transient) TArray<USizeBox*> WrapBoxes;
	UPROPERTY(Transient) TArray<UTextBlock*> ValueTexts;
	UPROPERTY(Transient) TArray<UTextBlock*> WrapTexts;
	UPROPERTY(Transient) USizeBox* MoreBox = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIText* MoreText = nullptr;
	UPROPERTY(Transient) USizeBox* ScopeLineBox = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIText* ScopeLineText = nullptr;
	UPROPERTY(Transient) UNorvaSettingsCoreUIText* LastLineLabel = nullptr;

	FText Title;
	FText Category;
	ENorvaLabCardKind Kind = ENorvaLabCardKind::Event;
	int32 RepeatCount = 1;
	bool bActive = false;
	TArray<FNorvaLabNodeCardPin> Pins;
	TArray<FNorvaLabNodeCardPathValue> PathValues;
	/** Label lines. */
	TArray<FText> Lines;
	int32 ScopeLineIndex = -1;
	int32 ScopeLineRows = 1;
	/** The row budget of pin rows; 0 is no limit. */
	int32 MaxPins = 0;
	/** Unscaled; 0 is the default of the form. */
	float Width = 0.f;
	bool bValueCard = false;
	bool bAllowGrow = false;
	bool bExpanded = false;
	bool bFocused = false;

protected:
	void NativeOnAddedToFocusPath(const FFocusEvent& InFocusEvent) override;
	void NativeOnRemovedFromFocusPath(const FFocusEvent& InFocusEvent) override;
	FReply NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;

private:
	void FillPins(const TArray<FNorvaLabPin>& RecordPins, const FNorvaLabCard* Card);
	void AddPinRow(const FNorvaLabNodeCardPin& Pin);
	/** Adds a label-only line; its box and label. */
	TPair<USizeBox*, UNorvaSettingsCoreUIText*> AddLine(const FText& Text);
	void FitScopeLine(const FNorvaSettingsCoreUIThemeView& View);
	void FitRows(const FNorvaSettingsCoreUIThemeView& View);
	bool HasPathValue(int32 RowIndex) const;
	bool IsPure() const { return Kind == ENorvaLabCardKind::Pure; }

	int32 NameSerial = 0;
};
