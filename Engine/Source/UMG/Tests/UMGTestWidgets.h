#pragma once
// User widgets the UMG tests build: one that logs its hooks and builds a
// small tree in code.

#include "Blueprint/UserWidget.h"
#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include "UMGTestWidgets.generated.h"

UCLASS()
class UTestLoggingWidget : public UUserWidget
{
	GENERATED_BODY()

public:
	static inline TArray<FString> Log;
	FString Tag = "W";

	void NativeOnInitialized() override;
	void NativePreConstruct() override { Log.push_back(Tag + ":PreConstruct"); }
	void NativeConstruct() override { Log.push_back(Tag + ":Construct"); }
	void NativeDestruct() override { Log.push_back(Tag + ":Destruct"); }
	FReply NativeOnFocusReceived(const FGeometry&, const FFocusEvent&) override
	{
		Log.push_back(Tag + ":FocusReceived");
		return FReply::Handled();
	}
	void NativeOnAddedToFocusPath(const FFocusEvent&) override { Log.push_back(Tag + ":AddedToFocusPath"); }
	void NativeOnRemovedFromFocusPath(const FFocusEvent&) override { Log.push_back(Tag + ":RemovedFromFocusPath"); }
	FReply NativeOnKeyDown(const FGeometry&, const FKeyEvent& E) override
	{
		Log.push_back(Tag + ":Key:" + E.GetKey().ToString());
		return FReply::Handled();
	}
	void NativeOnMouseEnter(const FGeometry&, const FPointerEvent&) override { Log.push_back(Tag + ":MouseEnter"); }
	void NativeOnMouseLeave(const FPointerEvent&) override { Log.push_back(Tag + ":MouseLeave"); }

	/** A focus target of its own choosing, in place of the desired focus widget. */
	UWidget* NativeGetDesiredFocusTarget() const override { return FocusTargetOverride ? FocusTargetOverride : Super::NativeGetDesiredFocusTarget(); }
	UWidget* FocusTargetOverride = nullptr;

	/** What a text bound to GetBoundTitle shows. */
	UFUNCTION() FText GetBoundTitle() const { return BoundTitle; }
	FText BoundTitle;

	/** The tree built in code: a vertical box with a title and a row of two texts. */
	UPROPERTY() UVerticalBox* Box = nullptr;
	UPROPERTY() UTextBlock* Title = nullptr;
	UPROPERTY() UTextBlock* Value = nullptr;
};
