#pragma once
// The compare toast of the setting showcase: a setting's name and old value,
// an arrow, the new value and what to watch, with the hint to hold the Lab
// key. A full form of at most four text lines, and a compact form of the two
// values; it finds a place clear of the open screen's parts, the focused
// element, the prompt bar and other toasts. Game thread.

#include "CoreMinimal.h"
#include "Layout/SlateRect.h"
#include "Misc/Optional.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "Screens/NorvaSettingsCoreUIToast.h"
#include "Showpiece/NorvaLabChangePresenter.h"
#include "NorvaLabCompareToast.generated.h"

class UBorder;
class UGridPanel;
class UHorizontalBox;
class UNorvaLabKeyHint;
class UNorvaSettingsCoreUIIcon;
class UOverlay;
class USizeBox;
class UTextBlock;
class UWrapBox;

/** Where the toast goes: the form (0 top right, 1 in a gap of the top band, 2 below the header parts, 3 compact at the bottom, 4 compact at the top) and its rectangle. */
struct FNorvaLabToastPlacement
{
	uint8 Form = 0;
	FSlateRect Rect = FSlateRect(0.f, 0.f, 0.f, 0.f);
};

/** What Place works from, all in the toast area's local units. */
struct FNorvaLabToastPlaceInput
{
	float Width = 0.f;
	float Height = 0.f;
	FVector2D FullSize = FVector2D::ZeroVector;
	FVector2D CompactSize = FVector2D::ZeroVector;
	/** The margin M kept from the edges and beside obstacles. */
	float Margin = 0.f;
	/** The gap G below other toasts and above the prompt bar. */
	float Gap = 0.f;
	/** The screens' parts; a header part's flag is its HeaderFlag. */
	TArray<FNorvaSettingsCoreUIScreenPartRect> Parts;
	TOptional<FSlateRect> FocusRect;
	TOptional<float> PromptTop;
	TArray<FSlateRect> ToastRects;
};

UCLASS()
class UNorvaLabCompareToast : public UNorvaSettingsCoreUIToast
{
	GENERATED_BODY()

public:
	UNorvaLabCompareToast();

	/** Takes the texts: the message for narration and lifetime, both forms' texts, the look fitted. */
	void SetTexts(const FNorvaLabChangeTexts& InTexts);
	/** Sizes the full form, fits the look, lays out the compact form and places the toast. */
	void Layout();
	/** The look text cut to the lines the change line leaves of four. */
	void FitLook(const FNorvaSettingsCoreUIThemeView& View);
	/** The compact form's values, and its hint under them when the row is too narrow. */
	void LayoutCompact(const FNorvaSettingsCoreUIThemeView& View);
	float GetToastWidth(const FNorvaSettingsCoreUIThemeView& View) const;
	float GetTextWidth(const FNorvaSettingsCoreUIThemeView& View) const;

	/** The place of the toast: the first of forms 0, 1 and 2 that is clear, else a compact form. */
	static FNorvaLabToastPlacement Place(const FNorvaLabToastPlaceInput& Input);
	/** R, widened by the margin on both sides, meets neither the focused element nor a part. */
	static bool IsFree(const FSlateRect& R, const FNorvaLabToastPlaceInput& Input);
	/** The first widest horizontal gap (start, end) between the parts and the focus in the band; (0, 0) when none. */
	static FVector2D FindGap(float Width, float BandTop, float BandBottom, const FNorvaLabToastPlaceInput& Input);

	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;

	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UTextBlock> ChangeText;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UNorvaSettingsCoreUIIcon> Arrow;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UTextBlock> NowText;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UTextBlock> LookText;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UNorvaLabKeyHint> CompareHint;

	UPROPERTY(Transient)
	TObjectPtr<UOverlay> ToastArea;
	UPROPERTY(Transient)
	TObjectPtr<USizeBox> ToastBox;
	UPROPERTY(Transient)
	TObjectPtr<UWrapBox> ChangeLine;
	UPROPERTY(Transient)
	TObjectPtr<UHorizontalBox> NowGroup;
	UPROPERTY(Transient)
	TObjectPtr<USizeBox> LookBox;
	UPROPERTY(Transient)
	TObjectPtr<USizeBox> CompactBox;
	UPROPERTY(Transient)
	TObjectPtr<UBorder> CompactPanel;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> CompactBeforeText;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsCoreUIIcon> CompactArrow;
	UPROPERTY(Transient)
	TObjectPtr<UTextBlock> CompactNowText;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaLabKeyHint> CompactHint;

	FNorvaLabChangeTexts Texts;
	/** The screens' parts as the screen host reports them (absolute). */
	TArray<FNorvaSettingsCoreUIScreenPartRect> ScreenParts;
	/** The focused element and the prompt bar (absolute); unset while they have no size. */
	TOptional<FSlateRect> FocusRect;
	TOptional<FSlateRect> PromptRect;
	/** The framework toasts on screen (absolute). */
	TArray<FSlateRect> ToastRects;
	FNorvaLabToastPlacement Placement;
	/** Look lines the change line leaves of four. */
	int32 LookLines = 3;
	/** The player's view in view units; zero when unknown. */
	FVector2D ViewSize = FVector2D::ZeroVector;
	float RemainingSeconds = 0.f;
	bool bShowHint = false;
	/** The compact hint goes under the values. */
	bool bCompactNarrow = false;
};
