#pragma once

/** Base of anything registered as a modular feature. */
class IModularFeature
{
public:
	virtual ~IModularFeature() = default;
};
