#pragma once
// One line of editable text over SEditableText, with events for changes
// and commits.

#include "Components/Widget.h"
#include "Styling/SlateTypes.h"
#include "Types/SlateEnums.h"
#include "EditableText.generated.h"

class SEditableText;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnEditableTextChangedEvent, const FText&, Text);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnEditableTextCommittedEvent, const FText&, Text, ETextCommit, CommitMethod);

UCLASS()
class UEditableText : public UWidget
{
	GENERATED_BODY()

public:
	UEditableText();

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText Text;
	/** Shown while the text is empty. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText HintText;
	/** Font and colour (a plain value: styles are not reflected on this layer). */
	FEditableTextStyle WidgetStyle;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool IsReadOnly = false;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool IsPassword = false;
	/** Read when the Slate widget is built. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float MinimumDesiredWidth = 0.f;

	UPROPERTY(BlueprintAssignable)
	FOnEditableTextChangedEvent OnTextChanged;
	UPROPERTY(BlueprintAssignable)
	FOnEditableTextCommittedEvent OnTextCommitted;

	/** The Slate widget's text while built, else the stored one. */
	UFUNCTION(BlueprintCallable)
	FText GetText() const;
	UFUNCTION(BlueprintCallable)
	void SetText(FText InText);
	UFUNCTION(BlueprintCallable)
	FText GetHintText() const { return HintText; }
	UFUNCTION(BlueprintCallable)
	void SetHintText(FText InHintText);
	UFUNCTION(BlueprintCallable)
	void SetIsReadOnly(bool InbIsReadyOnly);
	UFUNCTION(BlueprintCallable)
	void SetIsPassword(bool InbIsPassword);
	const FSlateFontInfo& GetFont() const { return WidgetStyle.Font; }
	void SetFont(FSlateFontInfo InFontInfo);

	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;
	void HandleOnTextChanged(const FText& InText);
	void HandleOnTextCommitted(const FText& InText, ETextCommit CommitMethod);

	TSharedPtr<SEditableText> MyEditableText;
};
