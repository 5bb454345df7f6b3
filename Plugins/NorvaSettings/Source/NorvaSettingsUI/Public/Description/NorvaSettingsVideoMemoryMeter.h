#pragma once
// The estimated video memory use on the graphics categories: a label and
// amount line, a bar with the game's share, other programs' share and the
// projected use after Apply, the meter's sentence (with a warning icon when
// the projection exceeds the budget) and a note for the editor. Passive: the
// settings screen gives it the meter record. Game thread.

#include "CoreMinimal.h"
#include "Performance/NorvaSettingsVideoMemory.h"
#include "Widgets/NorvaSettingsCoreUICanvasWidget.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaSettingsVideoMemoryMeter.generated.h"

class UHorizontalBox;
class UNorvaSettingsCoreUIIcon;
class UTextBlock;

/**
 * A pill track with the game's share from the left, other programs' share
 * after a small gap, and a marker at the projected use. The width comes from
 * layout.
 */
UCLASS()
class UNorvaSettingsVideoMemoryBar : public UNorvaSettingsCoreUICanvasWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsVideoMemoryBar();

	/** Repaints with the fractions as they are now. */
	void Repaint() { RefreshCanvas(); }

	/** The game's share of the budget, 0..1. */
	float UsedFraction = 0.f;
	/** Other programs' share, 0..1 - UsedFraction. */
	float OtherFraction = 0.f;
	/** The projected use after Apply, 0..1; unset draws no marker. */
	TOptional<float> ProjectedFraction;

protected:
	void SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View) override;
};

UCLASS()
class UNorvaSettingsVideoMemoryMeter : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	/** Copies the record and shows it. */
	void SetMeter(const FNorvaSettingsVideoMemoryMeter& InMeter);
	/** Pushes the record's texts, fractions and warning into the tree. */
	void RefreshMeter();

	const FNorvaSettingsVideoMemoryMeter& GetMeter() const { return Meter; }

	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;

	UPROPERTY() TObjectPtr<UTextBlock> LabelText;
	UPROPERTY() TObjectPtr<UTextBlock> AmountText;
	UPROPERTY() TObjectPtr<UNorvaSettingsVideoMemoryBar> Bar;
	/** Shown when the projection exceeds the budget. */
	UPROPERTY() TObjectPtr<UNorvaSettingsCoreUIIcon> WarningIcon;
	UPROPERTY() TObjectPtr<UTextBlock> SentenceText;
	UPROPERTY() TObjectPtr<UTextBlock> EditorNoteText;
	/** The note's icon and text. */
	UPROPERTY(Transient) TObjectPtr<UHorizontalBox> EditorNoteRow;

private:
	FNorvaSettingsVideoMemoryMeter Meter;
};
