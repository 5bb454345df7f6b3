#pragma once
// The subtitle display on the game viewport: a pool of subtitle lines in a
// vertical box at the bottom of the safe area, the oldest line on top. A
// line's box keeps the largest size it had while its line Id stays on
// screen, so a replacing cue does not make it jump smaller.

#include "CoreMinimal.h"
#include "Subtitles/NorvaSettingsSubtitleStyle.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaSettingsSubtitleDisplay.generated.h"

class UPanelWidget;
class UNorvaSettingsSubtitleLine;

/** One line handed to the display for one refresh. */
struct FNorvaSettingsSubtitleDisplayLine
{
	FText Speaker;
	FText Text;
	FLinearColor SpeakerColor = FLinearColor(0.f, 0.f, 0.f, 0.f);
	float Opacity = 1.f;
	int32 LineId = 0;
};

UCLASS()
class UNorvaSettingsSubtitleDisplay : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsSubtitleDisplay();

	/** Shows exactly these lines in the style at the scale. */
	void LayoutSubtitleLines(const TArray<FNorvaSettingsSubtitleDisplayLine>& InLines, const FNorvaSettingsSubtitleStyle& Style, float Scale);
	/** The size memory: forgets every size when the layout key changed (letter case ignored) and sizes of Ids no longer shown. */
	void UpdateLineSizes(const TArray<FNorvaSettingsSubtitleDisplayLine>& InLines, const FString& InLayoutKey, float GeometryScale);
	/** How high above the bottom of the safe area the lines must sit to clear an open screen's footer, plus Gap; 0 without one. */
	float GetFooterClearance(float Gap) const;

	const TMap<int32, FVector2D>& GetLineSizes() const { return LineSizes; }
	const FString& GetLayoutKey() const { return LayoutKey; }

	/** The panel that holds the line widgets (bound by name in a designed tree). */
	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UPanelWidget> Lines;

	UPROPERTY(Transient)
	TArray<TObjectPtr<UNorvaSettingsSubtitleLine>> LineWidgets;

protected:
	void BuildDefaultWidgetTree() override;

private:
	UPROPERTY(Transient)
	TObjectPtr<UWidget> SafeArea;

	TMap<int32, FVector2D> LineSizes;
	FString LayoutKey;
	bool bNoLinesReported = false;
};
