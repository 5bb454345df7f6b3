#pragma once
// Short notices at the top of a player's view: the toast widget and the layer
// in the host that stacks at most three live ones, counts their time down
// (paused while the pointer rests on one), fades them out and keeps them
// clear of the header parts the open screens report. Game thread.

#include "Containers/Ticker.h"
#include "CoreMinimal.h"
#include "NorvaSettingsCoreUITypes.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaSettingsCoreUIToast.generated.h"

class UBorder;
class UNorvaSettingsCoreUIIcon;
class UNorvaSettingsCoreUIPortal;
class UNorvaSettingsCoreUIShelf;
class USizeBox;
class UTextBlock;
class UVerticalBox;

UCLASS()
class UNorvaSettingsCoreUIToast : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUIToast();

	/** Keeps message and kind, shows the message and restyles. */
	void SetOptions(const FNorvaSettingsCoreUIToastOptions& InOptions);
	const FNorvaSettingsCoreUIToastOptions& GetOptions() const { return Options; }
	/** How long the toast stays for its message. */
	float GetDisplaySeconds() const;
	/** The theme's minimum or 2 s plus one second per 15 characters, whichever is longer. */
	static float ComputeDisplaySeconds(const FText& Message, float MinimumSeconds);

	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;

protected:
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UBorder> Panel;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UNorvaSettingsCoreUIIcon> StatusIcon;
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UTextBlock> MessageText;

private:
	UPROPERTY(Transient)
	TObjectPtr<USizeBox> WidthBox;
	UPROPERTY(Transient)
	TObjectPtr<USizeBox> MessageBox;

	FNorvaSettingsCoreUIToastOptions Options;
};

/** Where the toast column goes: the toast box's margin, and whether it is centred in a free gap. */
struct FNorvaSettingsCoreUIToastPlacement
{
	FMargin Margin;
	bool bInGap = false;

	bool operator==(const FNorvaSettingsCoreUIToastPlacement& Other) const { return Margin.Left == Other.Margin.Left && Margin.Top == Other.Margin.Top && Margin.Right == Other.Margin.Right
			&& Margin.Bottom == Other.Margin.Bottom && bInGap == Other.bInGap; }
	bool operator!=(const FNorvaSettingsCoreUIToastPlacement& Other) const { return !(*this == Other); }

	/**
	 * The placement for part rectangles already in the toast box's parent space, that parent's
	 * width, the toast column's height, the edge space A, the column's width and the density.
	 */
	static FNorvaSettingsCoreUIToastPlacement Compute(
		const TArray<FNorvaSettingsCoreUIScreenPartRect>& Rects, float Width, float ColumnHeight, float A, float ToastWidth, float Density);
};

UCLASS()
class UNorvaSettingsCoreUIToastLayer : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	/** A new toast on top; null without a toast box or a created toast. */
	UNorvaSettingsCoreUIToast* AddToast(const FNorvaSettingsCoreUIToastOptions& Options);
	/** Starts the toast's fade-out; it is removed when the fade ends. */
	void DismissToast(UNorvaSettingsCoreUIToast* Toast);
	void RemoveToast(UNorvaSettingsCoreUIToast* Toast);

	const TArray<TObjectPtr<UNorvaSettingsCoreUIToast>>& GetToasts() const { return Toasts; }
	/** The time left of the toast; 0 or less while it leaves, 0 when it is not here. */
	float GetLifetime(const UNorvaSettingsCoreUIToast* Toast) const;
	const FNorvaSettingsCoreUIToastPlacement& GetPlacement() const { return Placement; }
	bool IsTicking() const { return ToastTicker.IsValid(); }
	/** One frame of the countdown (the ticker's callback). */
	void TickToasts(float DeltaSeconds);

	/** The last toast has gone. */
	TMulticastDelegate<void()> OnToastsEmpty;

	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;

protected:
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UVerticalBox> ToastBox;

	void NativeConstruct() override;
	void NativeDestruct() override;

private:
	void SyncPortals();
	FNorvaSettingsCoreUIToastPlacement ComputePlacement() const;
	void Layout();
	void UpdateTicker();

	/** Newest first. */
	UPROPERTY(Transient)
	TArray<TObjectPtr<UNorvaSettingsCoreUIToast>> Toasts;
	UPROPERTY(Transient)
	TArray<TObjectPtr<UNorvaSettingsCoreUIPortal>> ToastPortals;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsCoreUIShelf> ToastShelf;

	TArray<float> Lifetimes;
	FNorvaSettingsCoreUIToastPlacement Placement;
	FTSTicker::FDelegateHandle ToastTicker;
	bool bLayerConstructed = false;
};
