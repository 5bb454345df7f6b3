#pragma once
// The performance overlay's plate: up to eight lines (frame rate, frame,
// game, render, GPU and latency times, memory, video memory) and the frame
// graph, refreshed four times a second from the frame-time sampler while it
// is bound, placed in a corner of the first player's area inside the safe
// zone. The sampler is reached through the performance subsystem on every
// call, so either may go first at shutdown.

#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include "NorvaSettingsUIProjectSettings.h"
#include "Performance/NorvaSettingsPerformanceSubsystem.h"
#include "Performance/NorvaSettingsVideoMemory.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaSettingsPerformanceOverlay.generated.h"

class UGridPanel;
class USizeBox;
class UTextBlock;
class UNorvaSettingsFrameGraph;

UCLASS()
class UNorvaSettingsPerformanceOverlay : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	static constexpr int32 LineCount = 8;

	UNorvaSettingsPerformanceOverlay();

	/** Captures on the subsystem's sampler and starts the 0.25 s refresh; nothing when bound to it already. */
	void BindSampler(UNorvaSettingsPerformanceSubsystem* Performance);
	/** Stops the refresh and ends the capture (when the subsystem still lives). */
	void UnbindSampler();
	bool IsBound() const { return Bound.IsValid(); }
	/** Reads the sampler (and, at Detailed, video memory at most once a second) and shows it. */
	void RefreshReadings();
	/** Fills and shows the lines of the level; frame times feed the graph at Detailed. */
	void SetReadings(const FNorvaSettingsFrameStatistics& Statistics, const TArray<float>* FrameTimes, const FNorvaSettingsVideoMemoryInfo& VideoMemory);
	void BuildLines();
	void LayoutLines();
	void MeasureColumns(const FNorvaSettingsCoreUIThemeView& View);
	void PlaceInCorner();

	void SetLevel(ENorvaSettingsOverlayLevel InLevel) { Level = InLevel; }
	ENorvaSettingsOverlayLevel GetLevel() const { return Level; }
	void SetCorner(ENorvaSettingsOverlayCorner InCorner) { Corner = InCorner; }
	bool IsCompact() const { return bCompact; }
	const FNorvaSettingsFrameStatistics& GetStatistics() const { return Statistics; }
	const FNorvaSettingsVideoMemoryInfo& GetVideoMemory() const { return VideoMemory; }
	const TArray<FText>& GetValueTexts() const { return Values; }
	float GetLabelWidth() const { return LabelWidth; }
	float GetValueWidth() const { return ValueWidth; }

	UPROPERTY(BlueprintReadOnly, Transient)
	TObjectPtr<UWidget> Plate;
	UPROPERTY(BlueprintReadOnly, Transient)
	TObjectPtr<UGridPanel> Lines;
	UPROPERTY(BlueprintReadOnly, Transient)
	TObjectPtr<UNorvaSettingsFrameGraph> Graph;
	UPROPERTY(BlueprintReadOnly, Transient)
	TArray<TObjectPtr<UTextBlock>> LabelTexts;
	UPROPERTY(BlueprintReadOnly, Transient)
	TArray<TObjectPtr<UTextBlock>> ValueTexts;
	UPROPERTY(BlueprintReadOnly, Transient)
	TArray<TObjectPtr<USizeBox>> LabelBoxes;
	UPROPERTY(BlueprintReadOnly, Transient)
	TArray<TObjectPtr<USizeBox>> ValueBoxes;

protected:
	void NativeDestruct() override;
	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;

private:
	FNorvaSettingsFrameTimeSampler* GetBoundSampler() const;
	bool IsLineShown(int32 Line) const;

	/** The subsystem whose sampler holds this widget's capture; empty when none. */
	TWeakObjectPtr<UNorvaSettingsPerformanceSubsystem> Bound;
	FNorvaSettingsFrameStatistics Statistics;
	FNorvaSettingsVideoMemoryInfo VideoMemory;
	TArray<FText> Values;
	FTSTicker::FDelegateHandle RefreshTicker;
	FDelegateHandle SafeFrameHandle;
	double LastMemoryRead = -1.0;
	float LabelWidth = 0.f;
	float ValueWidth = 0.f;
	ENorvaSettingsOverlayLevel Level = ENorvaSettingsOverlayLevel::Off;
	ENorvaSettingsOverlayCorner Corner = ENorvaSettingsOverlayCorner::TopRight;
	bool bCompact = false;
};
