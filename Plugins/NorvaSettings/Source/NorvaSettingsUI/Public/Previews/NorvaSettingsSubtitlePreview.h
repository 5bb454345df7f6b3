#pragma once
// The subtitle settings' preview: one sample line in the player's subtitle
// style over a scene (the project's picture, else a drawn dusk scene with a
// bright glow behind one part of the line and a dark mass behind another),
// so size, colours and box opacity can be judged. A compact form serves
// short rooms. The picture loads asynchronously; one that cannot be drawn
// is reported once and the drawn scene shows instead. Game thread.

#include "CoreMinimal.h"
#include "Engine/StreamableManager.h"
#include "Previews/NorvaSettingsPreview.h"
#include "UObject/SoftObjectPath.h"
#include "NorvaSettingsSubtitlePreview.generated.h"

class USizeBox;
class UNorvaSettingsSubtitleLine;
class UNorvaSettingsSubtitleScene;

UCLASS()
class UNorvaSettingsSubtitlePreview : public UNorvaSettingsPreview
{
	GENERATED_BODY()

public:
	/** The sample as it reads: "Mara: Keep your head down." and a second line. */
	static FText GetSampleText();

	UNorvaSettingsSubtitleScene* GetScene() const { return Scene; }
	UNorvaSettingsSubtitleLine* GetSample() const { return Sample; }
	USizeBox* GetFrame() const { return Frame; }
	bool IsCompact() const { return bCompact; }
	bool IsBackgroundLoading() const { return LoadHandle.IsValid(); }

	void BuildDefaultWidgetTree() override;
	void NativeRefreshPreview() override;
	FText GetNarrationText_Implementation() const override;

	/** The host asks for the compact form (the first-launch screen does). */
	bool bForceCompact = false;

protected:
	UPROPERTY(BlueprintReadOnly, Instanced)
	TObjectPtr<UNorvaSettingsSubtitleScene> Scene;
	UPROPERTY(BlueprintReadOnly, Instanced)
	TObjectPtr<UNorvaSettingsSubtitleLine> Sample;

	void NativeOnInitialized() override;
	void NativeConstruct() override;
	void NativeDestruct() override;

private:
	/** Starts showing the project's background when it changed, or again when it is not shown and not loading. */
	void LoadBackground();
	/** Shows the object for the path when it can be drawn; otherwise reports why (for a set path) and shows the drawn scene. */
	void ApplyBackground(const FSoftObjectPath& Path, UObject* Object);
	void HandleBackgroundLoaded(FSoftObjectPath Path);
	/** The picture (none: the drawn scene) and the project's focus on the scene, refreshed when either changed. */
	void ShowOnScene(UObject* Picture);
	void CancelBackgroundLoad();

	UPROPERTY(Transient)
	TObjectPtr<USizeBox> Frame;

	TSharedPtr<FStreamableHandle> LoadHandle;
	FSoftObjectPath BackgroundPath;
	bool bCompact = false;
};
