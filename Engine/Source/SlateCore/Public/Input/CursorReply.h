#pragma once
// A widget's answer to "which cursor goes here": a shape, or no opinion
// (the parent is asked next).

#include "CoreMinimal.h"
#include "GenericPlatform/GenericApplication.h"

class FCursorReply
{
public:
	static FCursorReply Unhandled() { return FCursorReply(); }
	static FCursorReply Cursor(EMouseCursor::Type InCursor)
	{
		FCursorReply Reply;
		Reply.bIsHandled = true;
		Reply.MouseCursor = InCursor;
		return Reply;
	}
	bool IsEventHandled() const { return bIsHandled; }
	EMouseCursor::Type Get() const { return MouseCursor; }

private:
	FCursorReply() = default;
	bool bIsHandled = false;
	EMouseCursor::Type MouseCursor = EMouseCursor::Default;
};
