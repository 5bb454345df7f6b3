#pragma once
// What the current value of the described setting costs: a heading and one
// line per costed resource (processor, graphics card, video memory) with its
// three-step marks, or the sentence that the value costs nothing noticeable.
// The panel form lists the resources under the heading; the single-line form
// (the description's title band) puts them after it on one line. Passive:
// the settings screen feeds it a cost and it takes no input. Game thread.

#include "CoreMinimal.h"
#include "Definitions/NorvaSetting.h"
#include "Performance/NorvaSettingsCostTexts.h"
#include "Widgets/NorvaSettingsCoreUICanvasWidget.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaSettingsCostBlock.generated.h"

class UHorizontalBox;
class UPanelWidget;
class UTextBlock;

/** Three marks, the first ones filled up to the cost level (none, low, medium, high). */
UCLASS()
class UNorvaSettingsCostMarks : public UNorvaSettingsCoreUICanvasWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsCostMarks();

	/** The number of filled marks; set before the widget is shown, or refresh the canvas after. */
	ENorvaSettingsCostLevel Level = ENorvaSettingsCostLevel::None;

protected:
	void SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View) override;
};

UCLASS()
class UNorvaSettingsCostBlock : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	/** Stores the cost (unset hides the block) and rebuilds the lines. */
	void SetCost(const TOptional<FNorvaSettingCostInfo>& InCost);
	/** Switches between the panel and the single-line form; rebuilds only on a change. */
	void SetSingleLine(bool bInSingleLine);
	/** Rebuilds the heading and the cost lines from the cost. */
	void Refresh();

	const TOptional<FNorvaSettingCostInfo>& GetCost() const { return Cost; }
	bool IsSingleLine() const { return bSingleLine; }

	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;

	UPROPERTY(BlueprintReadOnly) TObjectPtr<UTextBlock> HeadingText;
	/** Panel form: one line per costed resource. */
	UPROPERTY(BlueprintReadOnly) TObjectPtr<UPanelWidget> Lines;
	/** Panel form: the sentence shown when nothing is costed. */
	UPROPERTY(BlueprintReadOnly) TObjectPtr<UTextBlock> NoCostText;
	/** The heading's line; the single-line form appends the resources to it. */
	UPROPERTY(Transient) TObjectPtr<UHorizontalBox> RowLine;
	/** The marks of the current lines, in line order. */
	UPROPERTY(Transient) TArray<TObjectPtr<UNorvaSettingsCostMarks>> Marks;

private:
	/** One resource's icon, marks and level word, in the form in use. */
	void AddCostLine(ENorvaSettingsCostResource Resource, ENorvaSettingsCostLevel Level, const FNorvaSettingsCoreUIThemeView& View);

	TOptional<FNorvaSettingCostInfo> Cost;
	bool bSingleLine = false;
};
