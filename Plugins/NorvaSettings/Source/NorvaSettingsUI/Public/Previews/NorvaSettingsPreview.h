#pragma once
// The base of the widgets a setting names as its preview: they show the
// effect of the setting's current value beside its row. The host screen
// writes the four inputs (the player's settings, the room, the row height,
// the surface colour role) and asks for a refresh; a refresh runs the
// native part and then the Blueprint hook. Previews never take input.
// Game thread.

#include "CoreMinimal.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "Theme/NorvaSettingsCoreUIThemeTypes.h"
#include "UObject/WeakObjectPtr.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaSettingsPreview.generated.h"



UCLASS(Abstract)
class UNorvaSettingsPreview : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	UNorvaSettingsPreview();

	/** The native part of a refresh; nothing in the base. */
	virtual void NativeRefreshPreview() {}

	UFUNCTION(BlueprintPure)
	UNorvaSettingsSubsystem* GetPlayerSettings() const { return PlayerSettings.Get(); }
	UFUNCTION(BlueprintPure)
	FVector2D GetRoom() const { return Room; }
	UFUNCTION(BlueprintPure)
	float GetRowHeight() const { return RowHeight; }
	UFUNCTION(BlueprintPure)
	ENorvaSettingsCoreUIColorRole GetSurfaceRole() const { return SurfaceRole; }

	/** What a screen reader says about the preview; empty by default. */
	UFUNCTION(BlueprintNativeEvent, BlueprintPure)
	FText GetNarrationText() const;
	virtual FText GetNarrationText_Implementation() const { return FText::GetEmpty(); }

	/** NativeRefreshPreview, then ReceiveRefreshPreview. */
	UFUNCTION(BlueprintCallable)
	void RefreshPreview();

	/** Written by the host, which refreshes afterwards. */
	TWeakObjectPtr<UNorvaSettingsSubsystem> PlayerSettings;
	/** Width and height the host offers; 0 means not given. */
	FVector2D Room = FVector2D::ZeroVector;
	/** Height of the tallest shown row the preview belongs to. */
	float RowHeight = 0.f;
	/** The colour role of the surface under the preview. */
	ENorvaSettingsCoreUIColorRole SurfaceRole = ENorvaSettingsCoreUIColorRole::Surface;

protected:
	/** Redraw hook for Blueprint previews. */
	UFUNCTION(BlueprintImplementableEvent)
	void ReceiveRefreshPreview();

	void NativeConstruct() override;
};
